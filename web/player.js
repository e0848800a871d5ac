// One run on one map and chart. Its worker plays the run at the model's
// speed and hands over every round; the player keeps the rounds not yet
// shown and shows them when the page's pace asks, so that the pace never
// touches the run. Within a round it can show one agent's update at a time,
// in the order and with the draws of the run itself.
import { drawChart, drawMap, markAgent } from './drawing.js';

const MOST_STEPPED_AGENTS = 64 * 64; // beyond, a round's updates are too many to step through
// The most bytes of lattices kept ahead of the round shown; the page's body
// may say fewer (data-queue-bytes). Beyond, the worker is ended and, once
// half of them are shown, plays the run again from its seed, its rounds up
// to the last kept passed over: the same rounds, as every run is its seed's.
const QUEUE_BYTES = 256 * 1024 * 1024;
const queueBytes = () => Number(document.body.dataset.queueBytes ?? QUEUE_BYTES);

// The lattice size a run's settings give.
export function sizeOf(settings) {
  const size = settings.find(([name]) => name === 'size')?.[1] ?? '50';
  const [width, height = width] = size.split('x').map(Number);
  return { width, height };
}

export class Player {
  // `listener`: {ready(setup), checked(result), shown(player, frame) when a
  // round is shown, came(player) when a round or the run's end comes,
  // updated(player, updates) when an agent's update is shown, refused(error), failed(message)}.
  constructor(map, mark, chart, listener) {
    this.map = map;
    this.mark = mark;
    this.chart = chart;
    this.listener = listener;
    this.id = 0;
    this.playing = false; // whether the worker is playing a run
    this.clear([]);
    this.startWorker();
  }

  startWorker() {
    this.worker = new Worker('run_worker.js');
    this.worker.onmessage = ({ data }) => this.heard(data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.listener.failed(event.message || 'it could not load');
    };
    this.worker.postMessage({ kind: 'hello' });
  }

  clear(settings) {
    this.settings = settings;
    this.size = settings.length > 0 ? sizeOf(settings) : { width: 0, height: 0 };
    this.queue = []; // rounds come but not shown yet
    this.series = []; // every shown round's populations, for the chart
    this.frame = null; // the round on the map
    this.result = null; // the worker's end of the run: log lines, files, model time
    this.updates = null; // the round being stepped through, one agent at a time
    this.mapsDrawn = 0;
    this.kept = 0; // the last round come, which a run played again passes over
    this.suspended = false; // whether the worker was ended for the rounds kept ahead
  }

  // Shows the start lattice of the run `settings` name, before it plays.
  showStart(settings) {
    this.endUnfinished();
    this.clear(settings);
    this.worker.postMessage({ kind: 'start', id: ++this.id, settings });
  }

  // Plays the run `settings` name, its start shown as soon as it comes.
  play(settings) {
    this.endUnfinished();
    this.clear(settings);
    this.playing = true;
    this.worker.postMessage({ kind: 'play', id: ++this.id, settings });
  }

  // A run the worker still plays would hold up the next: it ends.
  endUnfinished() {
    if (this.playing) this.stop();
  }

  // Checks `settings` as the runner checks its flags; listener.checked hears.
  check(settings) {
    this.worker.postMessage({ kind: 'check', id: this.id, settings });
  }

  // Ends the run at once; a fresh worker waits for the next.
  stop() {
    this.playing = false;
    this.worker.terminate();
    this.id += 1;
    this.startWorker();
  }

  heard(data) {
    if (data.kind === 'ready') this.listener.ready(data);
    else if (data.kind === 'checked') this.listener.checked(data);
    else if (data.id !== this.id) return; // from a run that is over
    else if (data.kind === 'round') {
      if (data.round < this.kept || (data.round === this.kept && this.frame !== null)) return;
      this.kept = data.round;
      this.queue.push(data);
      this.map.dataset.roundsAhead = String(this.queue.length);
      if (this.playing && this.queue.length * data.lattice.length > queueBytes()) this.suspend();
      if (data.round === 0) this.showNext(true); // the start, whatever the pace
      this.listener.came(this);
    } else if (data.kind === 'finished') {
      this.playing = false;
      this.result = data;
      this.listener.came(this);
    } else if (data.kind === 'updates') this.stepInto(data);
    else if (data.kind === 'refused') {
      this.playing = false;
      this.listener.refused(data.error);
    }
  }

  get waiting() { return this.queue.length; }
  // Every round shown and the worker done with the run.
  get done() { return this.result !== null && this.queue.length === 0 && this.updates === null; }

  // Ends the worker while the rounds kept ahead fill their bytes.
  suspend() {
    this.stop();
    this.suspended = true;
  }

  // Shows the next round kept, drawing its map when `draw`; false when none is kept.
  showNext(draw) {
    const frame = this.queue.shift();
    if (!frame) return false;
    this.map.dataset.roundsAhead = String(this.queue.length);
    if (this.suspended && this.queue.length * frame.lattice.length <= queueBytes() / 2) {
      this.suspended = false;
      this.playing = true;
      this.worker.postMessage({ kind: 'play', id: this.id, settings: this.settings });
    }
    this.updates = null;
    this.frame = frame;
    this.series.push(frame.populations);
    if (draw) this.drawFrame();
    this.listener.shown(this, frame);
    return true;
  }

  // Shows every round kept, drawing only the last: at the fastest pace the map is drawn once a frame.
  showAll() {
    while (this.queue.length > 1) this.showNext(false);
    this.showNext(true);
  }

  drawFrame() {
    drawMap(this.map, this.frame.lattice, this.size.width, this.size.height);
    markAgent(this.mark, this.size.width, this.size.height);
    drawChart(this.chart, this.series);
    this.mapsDrawn += 1;
  }

  // The chart again, at the size it is now shown.
  redrawChart() {
    drawChart(this.chart, this.series);
  }

  // Whether the coming round can be stepped through agent by agent.
  get steppable() {
    const update = this.settings.find(([name]) => name === 'update')?.[1] ?? 'async';
    return this.size.width * this.size.height <= MOST_STEPPED_AGENTS && !['sync', 'synchronous'].includes(update);
  }

  // Shows the next agent's update of the coming round (asked of the worker
  // at the round's first); after the round's last, the round's end.
  stepUpdate() {
    if (this.updates === null) {
      if (this.frame === null || this.queue.length === 0) return false;
      this.worker.postMessage({ kind: 'updates', id: this.id, settings: this.settings, round: this.frame.round + 1 });
      this.updates = { next: 0, agents: null };
      return true;
    }
    if (this.updates.agents === null) return true; // still coming
    if (this.updates.next === this.updates.agents.length) return this.showNext(true);
    const { agents, opinions, lattice } = this.updates;
    const i = this.updates.next++;
    lattice[agents[i] - 1] = opinions[i];
    drawMap(this.map, lattice, this.size.width, this.size.height);
    markAgent(this.mark, this.size.width, this.size.height, { agent: agents[i], ...this.updates.reach });
    this.listener.updated(this, i + 1);
    return true;
  }

  stepInto({ agents, opinions, reach, euclidean, bounded, error }) {
    if (error) {
      this.listener.refused(error);
      return;
    }
    this.updates = { next: 0, agents, opinions, lattice: new Uint16Array(this.frame.lattice), reach: { reach, euclidean, bounded } };
    this.stepUpdate();
  }
}

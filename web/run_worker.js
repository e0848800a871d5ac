// Plays runs off the page's thread, so the page stays responsive: the
// model, compiled to WebAssembly, hands over each round as it ends, at the
// model's own speed; the page shows them at the pace it is set to, so that
// no pace can change a run.
importScripts('vestrel.js');

const ready = loadVestrel();

// Posts each round of the run `settings` name, up to round `until` (-1: the whole run).
function play(vestrel, id, settings, until) {
  return vestrel.playRun(settings, (round, changes, populations, lattice, lines) => {
    // The view into the module's memory lasts only for this call.
    const copy = new Uint16Array(lattice);
    self.postMessage({ kind: 'round', id, round, changes, populations, lattice: copy, lines }, [copy.buffer]);
  }, until);
}

self.onmessage = async ({ data }) => {
  const vestrel = await ready;
  if (data.kind === 'hello') {
    self.postMessage({
      kind: 'ready', helpLines: vestrel.helpLines(), presets: vestrel.presetNames(), settings: vestrel.settings(),
    });
  } else if (data.kind === 'check') {
    self.postMessage({ kind: 'checked', id: data.id, ...vestrel.checkSettings(data.settings) });
  } else if (data.kind === 'start') {
    // The start lattice alone, shown before the run plays.
    const result = play(vestrel, data.id, data.settings, 0);
    if (result.error !== undefined) self.postMessage({ kind: 'refused', id: data.id, error: result.error });
  } else if (data.kind === 'updates') {
    self.postMessage({ kind: 'updates', id: data.id, ...vestrel.roundUpdates(data.settings, data.round) });
  } else if (data.kind === 'play') {
    const started = performance.now();
    const result = play(vestrel, data.id, data.settings, -1);
    if (result.error !== undefined) {
      self.postMessage({ kind: 'refused', id: data.id, error: result.error });
      return;
    }
    const milliseconds = performance.now() - started;
    self.postMessage({ kind: 'finished', id: data.id, lines: result.lines, csv: result.csv, lattice: result.lattice, milliseconds });
  }
};

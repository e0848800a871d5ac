// The page: its controls, the run played by the worker, and what the page
// shows of it. Whatever comes from outside (the link, the fields) reaches
// the page as text only, never as markup.
import { blackMap, chartColumn, chartFrame, drawMap } from './drawing.js';
import { linkQuery, readLink, settingsFromControls, showSettings, useTable } from './settings.js';

const $ = (id) => document.getElementById(id);
const OPINIONS_SHOWN = 5; // counter boxes per row

let worker;
let run; // the run under way or last played: its settings, size and what it has shown

function setState(state, status) {
  document.body.dataset.state = state;
  $('start').disabled = state === 'loading' || state === 'running';
  $('stop').disabled = state !== 'running';
  if (status !== undefined) $('status').textContent = status;
}

// Control characters shown by code (a newline as \x0A), as the runner shows
// them, so that what a message repeats from the link stays on its one line.
const shownByCode = (text) =>
  text.replace(/[\x00-\x1f\x7f]/g, (c) => `\\x${c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}`);

function showMessage(text) {
  $('message').textContent = shownByCode(text);
}

// A seed as vestrel-batch takes it, 0 to 2^64 - 1, drawn afresh.
function drawSeed() {
  const [high, low] = crypto.getRandomValues(new Uint32Array(2));
  return ((BigInt(high) << 32n) | BigInt(low)).toString();
}

// The lattice size a run's settings give, as the map needs it.
function sizeOf(settings) {
  const size = settings.find(([name]) => name === 'size')?.[1] ?? '50';
  const [width, height = width] = size.split('x').map(Number);
  return { width, height };
}

function clearCounters() {
  for (let k = 1; k <= OPINIONS_SHOWN; ++k) $(`initial-${k}`).textContent = $(`current-${k}`).textContent = '';
}

function showTally(row, populations) {
  populations.slice(0, OPINIONS_SHOWN).forEach((n, i) => { $(`${row}-${i + 1}`).textContent = String(n).slice(0, 10); });
}

function appendLog(lines) {
  $('log').textContent += lines.map((line) => `${line}\n`).join('');
  $('log').scrollTop = $('log').scrollHeight;
}

function onRound({ round, changes, populations, lattice, lines }) {
  const { width, height } = run.size;
  appendLog(lines);
  $('round').textContent = String(round);
  if (round === 0) {
    showTally('initial', populations);
    chartFrame($('chart'));
  } else {
    $('iteration').textContent = String(width * height);
    showTally('current', populations);
    chartColumn($('chart'), round, populations, run.populations, width * height);
  }
  drawMap($('map'), lattice, width, height);
  run.populations = populations;
  run.round = round;
  run.changes = changes;
  run.frames += 1;
}

function onFinished({ lines, csv, lattice, milliseconds }) {
  appendLog(lines);
  run.files = { csv, lattice };
  $('model-time')?.remove();
  const time = document.createElement('span');
  time.id = 'model-time';
  time.dataset.milliseconds = String(milliseconds);
  time.textContent = `${milliseconds.toFixed(1)} ms`;
  setState('finished', `Finished after round ${run.round}, ${run.frames} frames drawn; model time `);
  $('status').append(time);
  $('download-lattice').disabled = $('download-csv').disabled = false;
}

function startWorker() {
  worker = new Worker('run_worker.js');
  worker.onmessage = ({ data }) => {
    if (data.kind === 'ready') onReady(data);
    else if (data.kind === 'checked') onChecked(data);
    else if (data.kind === 'round') onRound(data);
    else if (data.kind === 'finished') onFinished(data);
    else if (data.kind === 'refused') {
      showMessage(data.error);
      setState('refused', 'Not started: the settings need mending.');
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    showMessage(`The model stopped: ${event.message || 'it could not load'}`);
    setState('failed', 'Reload the page to try again.');
  };
  worker.postMessage({ kind: 'hello' });
}

function start() {
  showMessage('');
  if ($('seed').value.trim() === '') $('seed').value = drawSeed();
  const settings = settingsFromControls($('seed').value.trim());
  run = { settings, size: sizeOf(settings), populations: [], round: 0, frames: 0, files: null };
  $('link').href = $('link').textContent = new URL(linkQuery(settings), window.location.href).href;
  $('log').textContent = '';
  $('round').textContent = $('iteration').textContent = '';
  clearCounters();
  $('download-lattice').disabled = $('download-csv').disabled = true;
  setState('running', 'Running…');
  worker.postMessage({ kind: 'play', settings });
}

// A stop ends the worker mid-run; a fresh one waits for the next start.
function stop() {
  worker.terminate();
  setState('stopped', `Stopped after round ${run.round}; a stopped run has no final lattice or table.`);
  startWorker();
}

let link = null; // the link's settings while the worker checks them, and whether it starts the run
let presetsShown = false;

// The first worker sets the page up; one started after a stop has nothing to add.
function onReady({ helpLines, presets, settings }) {
  if (presetsShown) return;
  presetsShown = true;
  $('help-text').textContent = helpLines.join('\n');
  useTable(settings);
  for (const name of presets) {
    const label = document.createElement('label');
    const item = document.createElement('input');
    Object.assign(item, { type: 'radio', name: 'opinions', value: name, checked: name === presets[0] });
    item.dataset.setting = 'preset';
    label.append(item, name);
    $('opinions-group').append(label);
  }
  applyLink();
}

// The link's settings are checked as the runner checks its flags before any
// reaches the controls.
function applyLink() {
  try {
    link = readLink(window.location.search);
    worker.postMessage({ kind: 'check', settings: link.settings });
  } catch (error) {
    showMessage(error.message);
    setState('refused', 'The link was not used.');
  }
}

function onChecked({ error, values }) {
  if (error !== '') {
    showMessage(`The link: ${error}`);
    setState('refused', 'The link was not used.');
    return;
  }
  showSettings(link.settings, values);
  setState('idle', 'Ready.');
  if (link.start) start();
}

function download(name, blob) {
  const anchor = document.createElement('a');
  anchor.href = URL.createObjectURL(blob);
  anchor.download = name;
  anchor.click();
  setTimeout(() => URL.revokeObjectURL(anchor.href), 10000);
}

function fileName(what) {
  return `vestrel-seed-${run?.settings?.find(([name]) => name === 'seed')?.[1] ?? 'none'}-${what}`;
}

function setUp() {
  blackMap($('map'));
  chartFrame($('chart'));
  $('start').addEventListener('click', start);
  $('stop').addEventListener('click', stop);
  $('help-button').addEventListener('click', () => {
    $('help').hidden = !$('help').hidden;
    $('help-button').setAttribute('aria-expanded', String(!$('help').hidden));
  });
  $('download-lattice').addEventListener('click', () =>
    download(fileName('final.txt'), new Blob([run.files.lattice], { type: 'text/plain' })));
  $('download-csv').addEventListener('click', () =>
    download(fileName('rounds.csv'), new Blob([run.files.csv], { type: 'text/csv' })));
  for (const picture of ['map', 'chart'])
    $(`download-${picture}`).addEventListener('click', () =>
      $(picture).toBlob((blob) => download(fileName(`${picture}.png`), blob)));
  startWorker();
}

setUp();

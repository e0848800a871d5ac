// The page: its controls, the runs its players show at the chosen pace,
// step by step or side by side, and what the page offers of them. Whatever
// comes from outside (the link, the fields) reaches the page as text only,
// never as markup.
import { usePalette } from './drawing.js';
import { LESSONS, lessonNamed } from './lessons.js';
import { fileName } from './names.js';
import { Player } from './player.js';
import { comparedSettings, linkQuery, readLink, settingsFromControls, showSettings, useTable } from './settings.js';

const $ = (id) => document.getElementById(id);
const OPINIONS_SHOWN = 5; // counter boxes per row
// The speed slider's rounds a second; its last, as fast as the model goes,
// shows what has come once a frame.
const SPEEDS = [1, 2, 5, 10, 20, 50, Infinity];
const FRAME_MILLISECONDS = 16;

let main; // the player of the run, and of the compared run beside it
let compared;
let runSettings = null; // the settings of the run shown (its start at least), seed included
let compare = ''; // the compared run's overrides while it is shown
let stepsWanted = 0; // steps asked for before their rounds came
let timer = null;
let movie = null; // the recorder of the map while a run plays, and the movie it made

const players = () => (compare !== '' ? [main, compared] : [main]);
const speed = () => SPEEDS[Number($('speed').value)];

function setState(state, status) {
  document.body.dataset.state = state;
  const playing = state === 'running' || state === 'paused';
  $('start').disabled = state === 'loading' || playing;
  $('pause').disabled = !playing;
  $('pause').textContent = state === 'paused' ? 'Resume' : 'Pause';
  $('step').disabled = state === 'loading' || state === 'failed';
  $('reset').disabled = state === 'loading' || playing || state === 'failed';
  $('stop').disabled = !playing;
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

function showTally(row, populations) {
  for (let k = 1; k <= OPINIONS_SHOWN; ++k)
    $(`${row}-${k}`).textContent = k <= populations.length ? String(populations[k - 1]).slice(0, 10) : '';
}

function appendLog(lines) {
  if (lines.length === 0) return;
  $('log').textContent += lines.map((line) => `${line}\n`).join('');
  $('log').scrollTop = $('log').scrollHeight;
}

// What the main run's shown round puts beside its map.
function onShown(player, { round, populations, lines }) {
  if (player !== main) return;
  appendLog(lines);
  $('round').textContent = String(round);
  if (round === 0) {
    showTally('initial', populations);
    showTally('current', []);
    $('iteration').textContent = '';
  } else {
    $('iteration').textContent = String(player.size.width * player.size.height);
    showTally('current', populations);
  }
}

function onUpdated(player, updates) {
  if (player === main) $('iteration').textContent = String(updates);
}

// The run of the controls' settings, its seed fixed or drawn afresh, its start
// shown; `andPlay` plays it too.
function begin(andPlay, seed = $('seed').value.trim() || drawSeed()) {
  showMessage('');
  clearTimeout(timer);
  compare = $('compare-on').checked ? $('compare').value.trim() : '';
  const settings = settingsFromControls(seed);
  let other;
  try {
    other = compare !== '' ? comparedSettings(settings, compare) : null;
  } catch (error) {
    showMessage(error.message);
    setState('refused', 'Not started: the compared settings need mending.');
    return;
  }
  runSettings = settings;
  stepsWanted = 0;
  $('run-seed').textContent = seed;
  $('link').href = $('link').textContent = new URL(linkQuery(settings, compare), window.location.href).href;
  $('link-line').hidden = false;
  $('log').textContent = '';
  $('round').textContent = $('iteration').textContent = '';
  $('download-lattice').disabled = $('download-csv').disabled = $('download-movie').disabled = true;
  $('compare-run').hidden = compare === '';
  $('compare-run').closest('.runs').classList.toggle('comparing', compare !== '');
  $('caption').textContent = compare !== '' ? `This run: seed ${seed}` : 'This run';
  $('compare-caption').textContent = `Compared: ${compare}`;
  for (const [player, its] of [[main, settings], [compared, other]].slice(0, players().length))
    if (andPlay) player.play(its);
    else player.showStart(its);
  if (andPlay) {
    recordMovie();
    setState('running', `Running, seed ${seed}.`);
    schedule();
  } else setState('idle', `Ready: the start of seed ${seed} is shown; Start plays it.`);
}

// Start plays the start shown, when the controls still say what it was
// shown for; else a new run, its seed fixed or fresh.
function start() {
  const shownFor = runSettings && JSON.stringify(settingsFromControls(runSettings.at(-1)[1]));
  const unchanged = document.body.dataset.state === 'idle' && shownFor === JSON.stringify(runSettings);
  const compareUnchanged = ($('compare-on').checked ? $('compare').value.trim() : '') === compare;
  const fixed = $('seed').value.trim();
  if (unchanged && compareUnchanged && (fixed === '' || fixed === runSettings.at(-1)[1])) begin(true, runSettings.at(-1)[1]);
  else begin(true);
}

// The pace: every interval the players show their next round together
// (or, as fast as it goes, all that has come, once a frame).
function schedule() {
  clearTimeout(timer);
  if (document.body.dataset.state !== 'running') return;
  const interval = Number.isFinite(speed()) ? 1000 / speed() : FRAME_MILLISECONDS;
  document.body.dataset.roundInterval = String(interval);
  timer = setTimeout(tick, interval);
}

function tick() {
  if (Number.isFinite(speed())) advance();
  else for (const player of players()) player.showAll();
  if (!finishIfDone()) schedule();
}

// The next round on every map at once, once each run has it (or has ended).
function advance() {
  const all = players();
  if (!all.some((p) => p.waiting > 0) || !all.every((p) => p.waiting > 0 || p.result !== null)) return false;
  for (const player of all) player.showNext(true);
  return true;
}

function finishIfDone() {
  if (!players().every((player) => player.done)) return false;
  clearTimeout(timer);
  const { result, frame, series, mapsDrawn } = main;
  appendLog(result.lines);
  $('model-time')?.remove();
  const time = document.createElement('span');
  time.id = 'model-time';
  time.dataset.milliseconds = String(result.milliseconds);
  time.textContent = `${result.milliseconds.toFixed(1)} ms`;
  setState('finished', `Finished after round ${frame.round}, ${series.length} rounds shown, ${mapsDrawn} maps drawn; model time `);
  $('status').append(time);
  $('download-lattice').disabled = $('download-csv').disabled = false;
  movie?.recorder.stop();
  return true;
}

// A round or the run's end came from a worker.
function onCame() {
  const state = document.body.dataset.state;
  if (state === 'paused' && stepsWanted > 0 && advance()) stepsWanted -= 1;
  if (state === 'paused') finishIfDone();
}

function pause() {
  const state = document.body.dataset.state;
  if (state === 'running') {
    clearTimeout(timer);
    setState('paused', `Paused at round ${main.frame?.round ?? 0}.`);
  } else if (state === 'paused') {
    setState('running', 'Running again.');
    schedule();
  }
}

// One round on every map; or, stepping agents, one agent's update. From a
// run not under way it starts the run paused.
function step() {
  const state = document.body.dataset.state;
  if (state === 'running') pause();
  else if (state !== 'paused') {
    start();
    if (document.body.dataset.state !== 'running') return;
    clearTimeout(timer);
    setState('paused', 'Paused; each Step plays on.');
    stepsWanted = 1;
    return;
  }
  if ($('step-updates').checked && players().every((p) => p.steppable)) {
    for (const player of players()) player.stepUpdate();
  } else if (!advance()) stepsWanted += 1;
  finishIfDone();
}

// A stop ends the workers mid-run; fresh ones wait for the next start.
function stop() {
  clearTimeout(timer);
  for (const player of players()) player.stop();
  movie?.recorder.stop();
  setState('stopped', `Stopped after round ${main.frame?.round ?? 0}; a stopped run has no final lattice or table.`);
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
    $('shares-item').closest('.share-row').before(label);
  }
  applyLink();
}

// The link's settings (or its lesson's) are checked as the runner checks
// its flags before any reaches the controls.
function applyLink() {
  try {
    const search = new URLSearchParams(window.location.search);
    const lesson = search.get('lesson');
    if (lesson !== null && !lessonNamed(lesson))
      throw new Error(`the link's lesson '${lesson}' is none of ${LESSONS.map(({ name }) => name).join(', ')}`);
    if (lesson !== null) showLesson(lessonNamed(lesson));
    link = readLink(lesson !== null ? `?${lessonNamed(lesson).query}` : window.location.search);
    main.check(link.settings);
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
  $('compare-on').checked = link.compare !== '';
  $('compare').value = link.compare;
  const seed = link.settings.find(([name]) => name === 'seed')?.[1];
  if (link.start) begin(true, seed);
  else begin(false, seed);
}

function showLesson({ title, text }) {
  $('lesson-text').hidden = false;
  $('lesson-text').textContent = `${title}: ${text}`;
}

function download(name, blob) {
  const anchor = document.createElement('a');
  anchor.href = URL.createObjectURL(blob);
  anchor.download = name;
  anchor.click();
  setTimeout(() => URL.revokeObjectURL(anchor.href), 10000);
}

// A movie of the map while the run plays, where the browser records one.
function recordMovie() {
  movie = null;
  if (!$('record').checked || typeof MediaRecorder === 'undefined' || !$('map').captureStream) return;
  const chunks = [];
  const recorder = new MediaRecorder($('map').captureStream(), { mimeType: 'video/webm' });
  recorder.ondataavailable = ({ data }) => chunks.push(data);
  recorder.onstop = () => {
    movie.blob = new Blob(chunks, { type: 'video/webm' });
    $('download-movie').disabled = movie.blob.size === 0;
  };
  movie = { recorder, blob: null };
  recorder.start(1000);
}

function togglePanel(button, panel) {
  $(panel).hidden = !$(panel).hidden;
  $(button).setAttribute('aria-expanded', String(!$(panel).hidden));
}

function listLessons() {
  for (const { name, title, text } of LESSONS) {
    const item = document.createElement('li');
    const anchor = document.createElement('a');
    anchor.href = `?lesson=${name}`;
    anchor.textContent = title;
    const words = document.createElement('p');
    words.textContent = text;
    item.append(anchor, words);
    $('lesson-list').append(item);
  }
}

// Space pauses and resumes, the right arrow steps; a key in a field stays
// the field's, and Space on a button or link presses it.
function onKey(event) {
  if (event.target.closest('input, textarea, select')) return;
  if (event.key === ' ' && !event.target.closest('a, button')) {
    event.preventDefault();
    if (['running', 'paused'].includes(document.body.dataset.state)) pause();
    else if (!$('start').disabled) start();
  } else if (event.key === 'ArrowRight' && !$('step').disabled) {
    event.preventDefault();
    step();
  }
}

function showSpeed() {
  const words = Number.isFinite(speed()) ? `${speed()} round${speed() === 1 ? '' : 's'} a second` : 'as fast as it goes';
  $('speed-text').textContent = words;
  $('speed').setAttribute('aria-valuetext', words);
  schedule();
}

function setUp() {
  const listener = {
    ready: onReady,
    checked: onChecked,
    shown: onShown,
    came: onCame,
    updated: onUpdated,
    refused: (error) => {
      clearTimeout(timer);
      showMessage(error);
      setState('refused', 'Not started: the settings need mending.');
    },
    failed: (message) => {
      showMessage(`The model stopped: ${message}`);
      setState('failed', 'Reload the page to try again.');
    },
  };
  main = new Player($('map'), $('map-mark'), $('chart'), listener);
  compared = new Player($('compare-map'), $('compare-map-mark'), $('compare-chart'), { ...listener, ready() {}, checked() {} });
  listLessons();
  $('start').addEventListener('click', start);
  $('pause').addEventListener('click', pause);
  $('step').addEventListener('click', step);
  $('reset').addEventListener('click', () => begin(false));
  $('stop').addEventListener('click', stop);
  $('speed').addEventListener('input', showSpeed);
  $('help-button').addEventListener('click', () => togglePanel('help-button', 'help'));
  $('lessons-button').addEventListener('click', () => togglePanel('lessons-button', 'lessons'));
  $('full-screen').addEventListener('click', () =>
    (document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen())?.catch(() => {}));
  $('safe-colours').addEventListener('change', () => {
    usePalette($('safe-colours').checked ? 'safe' : 'window');
    document.body.classList.toggle('safe-colours', $('safe-colours').checked);
    for (const player of players()) if (player.frame) player.drawFrame();
  });
  $('share-slider').addEventListener('input', () => {
    const first = Number($('share-slider').value);
    const gcd = (a, b) => (b === 0 ? a : gcd(b, a % b));
    const divisor = gcd(first, 100 - first);
    $('shares').value = `${first / divisor}:${(100 - first) / divisor}`;
    $('shares-item').checked = true;
  });
  $('shares').addEventListener('input', () => { $('shares-item').checked = true; });
  $('download-lattice').addEventListener('click', () =>
    download(fileName(runSettings, '-final.txt'), new Blob([main.result.lattice], { type: 'text/plain' })));
  $('download-csv').addEventListener('click', () =>
    download(fileName(runSettings, '-rounds.csv'), new Blob([main.result.csv], { type: 'text/csv' })));
  $('download-map').addEventListener('click', () =>
    $('map').toBlob((blob) => download(fileName(runSettings ?? [], '.png'), blob)));
  $('download-chart').addEventListener('click', () =>
    $('chart').toBlob((blob) => download(fileName(runSettings ?? [], '-chart.png'), blob)));
  $('download-movie').addEventListener('click', () => download(fileName(runSettings, '.webm'), movie.blob));
  document.addEventListener('keydown', onKey);
  window.addEventListener('resize', () => { for (const player of players()) player.redrawChart(); });
  setState('loading');
}

setUp();

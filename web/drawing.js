// The map, drawn as the window draws it: one square per agent with a black
// frame when it has room for one (the page's style scales it to its box);
// the chart of each opinion's share over the whole run; the mark of an
// agent as it updates.

const MOST_OPINIONS = 65535;
// Opinions 1..5 in the window's colours, 6..12 in a fixed palette, the rest
// in hues a golden angle apart at three brightnesses in turn: the runner's
// colours (view/opinion_colors.h), worked out with the same arithmetic.
const PALETTE = [
  [0, 0, 0], [0, 255, 255], [0, 0, 255], [255, 0, 0], [255, 255, 0], [0, 128, 0], [255, 0, 255],
  [128, 0, 0], [0, 255, 0], [0, 0, 128], [128, 128, 0], [0, 128, 128], [128, 0, 128],
];
function opinionRgb(opinion) {
  if (opinion < PALETTE.length) return PALETTE[opinion];
  const n = opinion - PALETTE.length;
  const hue = (n * 137.50776405003785) % 360;
  const value = [0.9, 0.65, 0.4][n % 3];
  const saturation = 0.85;
  const sector = Math.floor(hue / 60);
  const f = hue / 60 - sector;
  const p = value * (1 - saturation);
  const q = value * (1 - saturation * f);
  const t = value * (1 - saturation * (1 - f));
  const rgb = [[value, t, p], [q, value, p], [p, value, t], [p, q, value], [t, p, value], [value, p, q]][sector];
  return rgb.map((c) => Math.floor(c * 255 + 0.5));
}
const OPINION_RGB = Array.from({ length: MOST_OPINIONS + 1 }, (_, k) => opinionRgb(k));
const hex = (rgb) => '#' + rgb.map((c) => c.toString(16).padStart(2, '0')).join('');
// Index k is opinion k's colour in the window's colours; index 0 is unused.
export const OPINION_COLORS = OPINION_RGB.map(hex);

const MAP_SIDE = 400;
const SMALLEST_FRAMED_CELL = 4; // below, a frame would hide the colour

// The side in pixels of one agent's square: the window's 8 on 50 x 50.
export function cellPixels(width, height) {
  return Math.max(1, Math.floor(MAP_SIDE / Math.max(width, height)));
}

// Draws `lattice` (opinions row by row from the top) on the canvas, pixel
// for pixel, sizing the canvas to the map.
export function drawMap(canvas, lattice, width, height) {
  const cell = cellPixels(width, height);
  canvas.width = width * cell;
  canvas.height = height * cell;
  const context = canvas.getContext('2d');
  const image = context.createImageData(canvas.width, canvas.height);
  const framed = cell >= SMALLEST_FRAMED_CELL;
  const pixels = new Uint32Array(image.data.buffer);
  const packed = shownRgb.map(([r, g, b]) => new Uint32Array(new Uint8Array([r, g, b, 255]).buffer)[0]);
  const black = packed[0];
  for (let py = 0; py < canvas.height; ++py) {
    const y = Math.floor(py / cell);
    const edgeRow = framed && (py % cell === 0 || py % cell === cell - 1);
    for (let px = 0; px < canvas.width; ++px) {
      const inFrame = edgeRow || (framed && (px % cell === 0 || px % cell === cell - 1));
      pixels[py * canvas.width + px] = inFrame ? black : packed[lattice[y * width + Math.floor(px / cell)]];
    }
  }
  context.putImageData(image, 0, 0);
}

// The colour-blind-safe palette (Okabe and Ito's) for the first eight
// opinions, offered beside the window's colours, which stay the default.
// Opinions 1 and 2, the pair most runs have, in orange and blue.
const SAFE_RGB = [[0, 0, 0], [230, 159, 0], [0, 114, 178], [0, 158, 115], [240, 228, 66], [86, 180, 233],
  [213, 94, 0], [204, 121, 167], [153, 153, 153]];
let shownRgb = OPINION_RGB;
// Chooses the window's colours ('window') or the colour-blind-safe ones ('safe').
export function usePalette(name) {
  shownRgb = name === 'safe' ? OPINION_RGB.map((rgb, k) => SAFE_RGB[k] ?? rgb) : OPINION_RGB;
}
export const colorOf = (opinion) => hex(shownRgb[opinion]);

// The chart of a whole run: each opinion's share of the agents, round by
// round, as a line over numbered axes, with a legend; drawn again as the
// run goes on, its round axis stretched to hold every round so far.
export function drawChart(canvas, series) {
  // Drawn at the size it is shown, so that its letters stay readable at any width.
  const scale = window.devicePixelRatio || 1;
  const width = Math.max(canvas.clientWidth, 320);
  const height = Math.round(width * (width < 500 ? 0.8 : 0.47)); // taller when narrow, beside the map
  if (canvas.width !== Math.round(width * scale)) [canvas.width, canvas.height] = [width * scale, height * scale].map(Math.round);
  const context = canvas.getContext('2d');
  context.setTransform(scale, 0, 0, scale, 0, 0);
  const left = 48;
  const right = width - 10;
  const top = 46; // below the title and the legend
  const bottom = height - 34;
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, width, height);
  context.font = '14px sans-serif';
  context.fillStyle = '#000000';
  context.strokeStyle = '#000000';
  context.textBaseline = 'middle';
  const rounds = Math.max(series.length - 1, 1);
  const xOf = (round) => left + ((right - left) * round) / rounds;
  const yOf = (share) => bottom - (bottom - top) * share;
  // The share axis in tenths, the round axis in a step that leaves room for its numbers.
  context.textAlign = 'right';
  for (let tenth = 0; tenth <= 10; tenth += 2) {
    const y = Math.round(yOf(tenth / 10)) + 0.5;
    context.fillText(`${tenth * 10}%`, left - 4, y);
    context.strokeStyle = tenth === 0 ? '#000000' : '#dddddd';
    context.beginPath();
    context.moveTo(left, y);
    context.lineTo(right, y);
    context.stroke();
  }
  const step = [1, 2, 5].flatMap((m) => [1, 10, 100, 1000, 10000].map((p) => m * p)).sort((a, b) => a - b)
    .find((s) => (right - left) / (rounds / s) >= 40);
  context.textAlign = 'center';
  context.textBaseline = 'top';
  context.strokeStyle = '#000000';
  for (let round = 0; round <= rounds; round += step) {
    const x = Math.round(xOf(round)) + 0.5;
    context.beginPath();
    context.moveTo(x, bottom);
    context.lineTo(x, bottom + 4);
    context.stroke();
    context.fillText(String(round), x, bottom + 6);
  }
  context.beginPath();
  context.moveTo(left + 0.5, top);
  context.lineTo(left + 0.5, bottom);
  context.stroke();
  context.fillText('Round', (left + right) / 2, bottom + 20);
  context.textAlign = 'left';
  context.fillText('Share of the agents', left, 4);
  if (series.length === 0) return;
  const opinions = series[0].length;
  const agents = series[0].reduce((sum, n) => sum + n, 0);
  context.lineWidth = 2;
  for (let k = 1; k <= opinions; ++k) {
    context.strokeStyle = colorOf(k);
    context.beginPath();
    series.forEach((populations, round) => {
      const point = [xOf(round), yOf(populations[k - 1] / agents)];
      if (round === 0) context.moveTo(...point);
      else context.lineTo(...point);
    });
    if (series.length === 1) context.lineTo(right, yOf(series[0][k - 1] / agents));
    context.stroke();
  }
  context.lineWidth = 1;
  // The legend under the title: the opinions in their colours, as many as fit its row.
  let x = left;
  for (let k = 1; k <= opinions && x < right - 40; ++k, x += 46) {
    context.fillStyle = colorOf(k);
    context.fillRect(x, 24, 12, 10);
    context.strokeStyle = '#000000';
    context.strokeRect(x + 0.5, 24.5, 11, 9);
    context.fillStyle = '#000000';
    context.fillText(String(k), x + 16, 22);
  }
}

// Marks agent `agent` (a cell index from 1) in magenta and the agents
// acting on it, those within `reach` in its metric, in a white veil, on the
// canvas over a map drawn by drawMap; across the edges on a torus. No agent
// given, it clears the mark.
export function markAgent(canvas, width, height, { agent, reach, euclidean, bounded } = {}) {
  const cell = cellPixels(width, height);
  if (canvas.width !== width * cell || canvas.height !== height * cell) [canvas.width, canvas.height] = [width * cell, height * cell];
  const context = canvas.getContext('2d');
  context.clearRect(0, 0, canvas.width, canvas.height);
  if (agent === undefined) return;
  const x = (agent - 1) % width;
  const y = Math.floor((agent - 1) / width);
  context.fillStyle = 'rgba(255, 255, 255, 0.6)';
  for (let dy = -reach; dy <= reach; ++dy)
    for (let dx = -reach; dx <= reach; ++dx) {
      const within = euclidean ? dx * dx + dy * dy <= reach * reach : Math.abs(dx) + Math.abs(dy) <= reach;
      const [ax, ay] = [x + dx, y + dy];
      if (!within || (dx === 0 && dy === 0) || (bounded && (ax < 0 || ay < 0 || ax >= width || ay >= height))) continue;
      context.fillRect(((ax % width) + width) % width * cell, ((ay % height) + height) % height * cell, cell, cell);
    }
  context.lineWidth = Math.max(2, cell / 3);
  context.strokeStyle = '#ff00ff';
  context.strokeRect(x * cell, y * cell, cell, cell);
  context.lineWidth = 1;
}

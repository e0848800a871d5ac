// The map and the evolution chart, drawn as the window draws them: one
// square per agent with a black frame when it has room for one, and the
// chart's stacked column of each round.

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
// Index k is opinion k's colour; index 0 is unused.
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
  const packed = OPINION_RGB.map(([r, g, b]) => new Uint32Array(new Uint8Array([r, g, b, 255]).buffer)[0]);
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

// The whole map black, as before a run's first picture.
export function blackMap(canvas) {
  canvas.width = MAP_SIDE;
  canvas.height = MAP_SIDE;
  const context = canvas.getContext('2d');
  context.fillStyle = '#000000';
  context.fillRect(0, 0, MAP_SIDE, MAP_SIDE);
}

const CHART_WIDTH = 220;
const CHART_HEIGHT = 350;
const AXIS_LEFT = 10;
const AXIS_BOTTOM = CHART_HEIGHT - 20; // 330
const PLOT_TOP = 30;
const STACK_PIXELS = 250; // every agent together
const FULL_STACK = AXIS_BOTTOM - STACK_PIXELS; // 80
const COLUMN_PIXELS = 4;
const COLUMNS = 100; // then the columns start again at the left

function drawAxes(context) {
  context.strokeStyle = '#000000';
  context.beginPath();
  context.moveTo(AXIS_LEFT + 0.5, PLOT_TOP);
  context.lineTo(AXIS_LEFT + 0.5, AXIS_BOTTOM);
  context.moveTo(AXIS_LEFT, AXIS_BOTTOM + 0.5);
  context.lineTo(CHART_WIDTH - 10, AXIS_BOTTOM + 0.5);
  context.stroke();
}

// The empty chart: its title, axes and axis names.
export function chartFrame(canvas) {
  const context = canvas.getContext('2d');
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, CHART_WIDTH, CHART_HEIGHT);
  context.fillStyle = '#000000';
  context.fillRect(0, 0, CHART_WIDTH, 1);
  context.fillRect(0, 0, 1, CHART_HEIGHT);
  context.textBaseline = 'top';
  context.font = 'bold 15px "Times New Roman", serif';
  context.fillStyle = '#000080';
  context.fillText('Evolution Process', CHART_WIDTH / 2 - 50, 2);
  drawAxes(context);
  context.font = 'bold 13px "Times New Roman", serif';
  context.fillStyle = '#000000';
  context.fillText('frequency', AXIS_LEFT, 16);
  context.fillText('Round', CHART_WIDTH / 2 - 30, CHART_HEIGHT - 15);
}

// Round `round`'s column, from the populations now and at the round before,
// each band from the previous round's stack on its left edge to this
// round's on its right; the highest opinion on top.
export function chartColumn(canvas, round, now, before, agents) {
  const context = canvas.getContext('2d');
  const column = round % COLUMNS === 0 ? COLUMNS : round % COLUMNS;
  if (column === 1) {
    context.fillStyle = '#ffffff';
    context.fillRect(AXIS_LEFT, PLOT_TOP, CHART_WIDTH - 20, AXIS_BOTTOM - PLOT_TOP);
    drawAxes(context);
  }
  const left = (column - 1) * COLUMN_PIXELS + AXIS_LEFT;
  const right = column * COLUMN_PIXELS + AXIS_LEFT;
  const edge = (above) => FULL_STACK + Math.floor((above * STACK_PIXELS) / agents);
  let sumNow = 0;
  let sumBefore = 0;
  for (let k = now.length; k >= 1; --k) {
    if (now[k - 1] === 0 && before[k - 1] === 0) continue;
    const upperLeft = edge(sumBefore);
    const upperRight = edge(sumNow);
    sumNow += now[k - 1];
    sumBefore += before[k - 1];
    context.fillStyle = OPINION_COLORS[k];
    context.strokeStyle = OPINION_COLORS[k];
    context.beginPath();
    context.moveTo(left + 0.5, upperLeft + 0.5);
    context.lineTo(right + 0.5, upperRight + 0.5);
    context.lineTo(right + 0.5, edge(sumNow) + 0.5);
    context.lineTo(left + 0.5, edge(sumBefore) + 0.5);
    context.closePath();
    context.fill();
    context.stroke();
  }
}

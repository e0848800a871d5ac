// The page's settings as vestrel-batch names them ([name, value] pairs, the
// names its flags without "--"), read from the page's controls and from the
// link, and the link that carries them.

// The defaults the link leaves out; the seed is always in it.
const DEFAULTS = {
  size: '50', preset: '6:4', distance: '4', edge: 'off', scope: 'wide', self: 'on',
  model: 'accumulative', update: 'async', rounds: '500',
};
// What the link may name: every setting, the seed, and start=1 to start at once.
export const LINK_NAMES = ['seed', 'size', 'rings', 'preset', 'shares', 'distance', 'edge', 'scope', 'self',
  'model', 'update', 'rounds', 'start'];
// The check boxes: each sets a setting to its first word when checked, its second when not.
const BOXES = {
  edge: ['edge', 'on', 'off'],
  'wide-scope': ['scope', 'wide', 'narrow'],
  'remove-self': ['self', 'off', 'on'],
  summation: ['model', 'accumulative', 'fraction'],
  'random-seq': ['update', 'async', 'sync'],
};
// Each word a box's setting takes, and whether it checks the box.
const BOX_WORDS = {
  edge: { on: true, bounded: true, off: false, torus: false },
  scope: { wide: true, narrow: false },
  self: { off: true, removed: true, on: false, included: false },
  model: { accumulative: true, fraction: false },
  update: { async: true, sync: false },
};

const field = (id) => document.getElementById(id);
const checkedIn = (group) => document.querySelector(`input[name="${group}"]:checked`);

// The settings the controls show, for the seed `seed`.
export function settingsFromControls(seed) {
  const settings = [];
  const size = field('size').value.trim();
  if (size !== '') settings.push(['size', size]);
  const opinions = checkedIn('opinions');
  settings.push([opinions.dataset.setting, opinions.value]);
  settings.push(['distance', checkedIn('distance').value]);
  const rings = field('rings').value.trim();
  for (const [id, [name, on, off]] of Object.entries(BOXES)) {
    if (name === 'scope' && rings !== '') settings.push(['rings', rings]); // rings given replace the scope
    else settings.push([name, field(id).checked ? on : off]);
  }
  settings.push(['rounds', checkedIn('rounds').value]);
  settings.push(['seed', seed]);
  return settings;
}

// Selects the item of radio group `group` with `value`, adding one for a value
// the group lacks (a round limit or exponent the link names).
function choose(group, value, setting = group) {
  const items = [...document.querySelectorAll(`input[name="${group}"]`)];
  let item = items.find((input) => input.value === value && (input.dataset.setting ?? group) === setting);
  if (!item) {
    const label = document.createElement('label');
    item = document.createElement('input');
    item.type = 'radio';
    item.name = group;
    item.value = value;
    item.dataset.setting = setting;
    label.append(item, value);
    const fieldset = items[0].closest('fieldset');
    fieldset.append(label);
    fieldset.scrollTop = fieldset.scrollHeight; // the new item, last, in sight
  }
  item.checked = true;
}

// Sets the controls to `settings`, which a run can play.
export function showSettings(settings) {
  for (const [name, value] of settings) {
    if (['seed', 'size', 'rings'].includes(name)) field(name).value = value;
    else if (name === 'preset' || name === 'shares') choose('opinions', value, name);
    else if (name === 'distance' || name === 'rounds') choose(name, value);
    else {
      const id = Object.keys(BOXES).find((box) => BOXES[box][0] === name);
      field(id).checked = BOX_WORDS[name][value];
    }
  }
}

// The link's settings and whether it asks to start at once; throws an Error
// saying what is wrong with the link.
export function readLink(search) {
  const settings = [];
  let start = false;
  const seen = new Set();
  for (const [name, value] of new URLSearchParams(search)) {
    if (!LINK_NAMES.includes(name))
      throw new Error(`the link's '${name}' is not a setting; it may name ${LINK_NAMES.join(', ')}`);
    if (seen.has(name)) throw new Error(`the link names '${name}' twice`);
    seen.add(name);
    if (name !== 'start') settings.push([name, value]);
    else if (value === '1') start = true;
    else if (value !== '0') throw new Error(`the link's start=${value} is neither 1 nor 0`);
  }
  return { settings, start };
}

// The query of a link to `settings`: those away from the defaults, and the
// seed; the colons of shares stay readable.
export function linkQuery(settings) {
  const away = settings.filter(([name, value]) => DEFAULTS[name] !== value);
  const encode = (text) => encodeURIComponent(text).replaceAll('%3A', ':');
  return `?${away.map(([name, value]) => `${encode(name)}=${encode(value)}`).join('&')}`;
}

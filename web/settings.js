// The page's settings as vestrel-batch names them ([name, value] pairs, the
// names its flags without "--"), read from the page's controls and from the
// link, and the link that carries them. Which settings there are, their
// defaults and their help come from the model's settings table (useTable).

// The check boxes: each sets a setting to its first word when checked, its second when not.
const BOXES = {
  edge: ['edge', 'on', 'off'],
  'wide-scope': ['scope', 'wide', 'narrow'],
  'remove-self': ['self', 'off', 'on'],
  summation: ['model', 'accumulative', 'fraction'],
  'random-seq': ['update', 'async', 'sync'],
};
// The settings the window's controls and the page's fixed fields set; every
// other setting of the table gets a field of its own, named by the setting.
const CONTROLLED = ['size', 'rings', 'preset', 'shares', 'distance', 'rounds', ...Object.values(BOXES).map(([name]) => name)];

let table = []; // the settings table: {name, valueForm, help, value (the default)} each

const field = (id) => document.getElementById(id);
const checkedIn = (group) => document.querySelector(`input[name="${group}"]:checked`);
const fieldSettings = () => table.filter(({ name }) => !CONTROLLED.includes(name));
const defaultOf = (name) => table.find((setting) => setting.name === name)?.value;

// Takes the model's settings table and adds a field for each setting that
// no control sets.
export function useTable(settings) {
  table = settings;
  for (const { name, valueForm, help, value } of fieldSettings()) {
    const label = document.createElement('label');
    const input = document.createElement('input');
    Object.assign(input, { id: name, placeholder: `${valueForm}, default ${value}`, size: 10, title: help });
    label.append(`${name[0].toUpperCase()}${name.slice(1)} `, input);
    field('seed').parentElement.before(label);
  }
}

// What the link may name: every setting, the seed, and start=1 to start at once.
export const linkNames = () => ['seed', ...table.map(({ name }) => name), 'start'];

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
    else if (field(id).indeterminate) settings.push([name, field(id).dataset.held]); // a value the box cannot show
    else settings.push([name, field(id).checked ? on : off]);
  }
  settings.push(['rounds', checkedIn('rounds').value]);
  for (const { name } of fieldSettings()) {
    const value = field(name).value.trim();
    if (value !== '') settings.push([name, value]);
  }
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

// Sets the controls to `settings`, which a run can play; `values` holds each
// setting's value in the table's first words (edge=bounded is "on"), which
// the check boxes show.
export function showSettings(settings, values) {
  for (const [name, value] of settings) {
    if (name === 'preset' || name === 'shares') choose('opinions', value, name);
    else if (name === 'distance' || name === 'rounds') choose(name, value);
    else if (field(name)?.type === 'text') field(name).value = value; // a field, not a check box
    else {
      const [id, [, on, off]] = Object.entries(BOXES).find(([, [setting]]) => setting === name);
      const box = field(id);
      box.checked = values[name] === on;
      // A third value (update=random-sequential) is kept, the box showing
      // neither word, until a click on the box chooses one of its two.
      box.indeterminate = values[name] !== on && values[name] !== off;
      box.dataset.held = box.indeterminate ? values[name] : '';
      box.title = box.indeterminate ? `${name} ${values[name]}` : '';
    }
  }
}

// The link's settings and whether it asks to start at once; throws an Error
// saying what is wrong with the link.
export function readLink(search) {
  const settings = [];
  let start = false;
  const seen = new Set();
  const names = linkNames();
  for (const [name, value] of new URLSearchParams(search)) {
    if (!names.includes(name))
      throw new Error(`the link's '${name}' is not a setting; it may name ${names.join(', ')}`);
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
  const away = settings.filter(([name, value]) => defaultOf(name) !== value);
  const encode = (text) => encodeURIComponent(text).replaceAll('%3A', ':');
  return `?${away.map(([name, value]) => `${encode(name)}=${encode(value)}`).join('&')}`;
}

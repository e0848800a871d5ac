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
// The field of a setting no control sets: its id is the setting's name
// behind "setting-", so that no setting's name can take a control's (the
// start lattice's kind, "start", beside the Start button).
const settingField = (name) => field(`setting-${name}`);
const checkedIn = (group) => document.querySelector(`input[name="${group}"]:checked`);
const fieldSettings = () => table.filter(({ name }) => !CONTROLLED.includes(name));
export const defaultOf = (name) => table.find((setting) => setting.name === name)?.value;

// Takes the model's settings table and adds a field for each setting that
// no control sets: its name, the default as placeholder, its value form
// under it and its help as the field's description.
export function useTable(settings) {
  table = settings;
  for (const { name, valueForm, help, value } of fieldSettings()) {
    const label = document.createElement('label');
    const input = document.createElement('input');
    const hint = document.createElement('small');
    Object.assign(input, { id: `setting-${name}`, placeholder: value === '' ? 'none' : value, size: 10, title: help });
    hint.id = `setting-${name}-form`;
    hint.textContent = valueForm;
    input.setAttribute('aria-describedby', hint.id);
    label.append(`${name[0].toUpperCase()}${name.slice(1)}`, input, hint);
    field('seed').parentElement.before(label);
  }
}

// What the link may name: every setting, the seed, start=1 to start at
// once (start=0 not to; any other start is the setting, the start
// lattice's kind), and compare, the settings of a run shown beside.
export const linkNames = () => ['seed', ...table.map(({ name }) => name), 'start', 'compare'];

// The settings of the run compared with `settings`: theirs with those that
// `overrides` names ("distance=2 model=fraction") in place of their own.
// Throws an Error naming what is not a setting.
export function comparedSettings(settings, overrides) {
  const names = table.map(({ name }) => name);
  const given = [...new URLSearchParams(overrides.trim().replace(/\s+/g, '&'))];
  for (const [name] of given)
    if (!names.includes(name)) throw new Error(`compare: '${name}' is not a setting; it may name ${names.join(', ')}`);
  // A setting given replaces the one it excludes too.
  const excluding = {
    preset: ['shares', 'start'], shares: ['preset', 'start'], start: ['preset', 'shares'], scope: ['rings'],
    rings: ['scope'],
  };
  const replaced = new Set(given.flatMap(([name]) => [name, ...(excluding[name] ?? [])]));
  const kept = settings.filter(([name]) => name === 'seed' || !replaced.has(name));
  return [...kept.filter(([name]) => name !== 'seed'), ...given, ...kept.filter(([name]) => name === 'seed')];
}

// The settings the controls show, for the seed `seed`.
export function settingsFromControls(seed) {
  const settings = [];
  const size = field('size').value.trim();
  if (size !== '') settings.push(['size', size]);
  const opinions = checkedIn('opinions');
  settings.push([opinions.dataset.setting, opinions.id === 'shares-item' ? field('shares').value.trim() : opinions.value]);
  const distance = field('distance').value.trim();
  if (distance !== '') settings.push(['distance', distance]);
  const rings = field('rings').value.trim();
  for (const [id, [name, on, off]] of Object.entries(BOXES)) {
    if (name === 'scope' && rings !== '') settings.push(['rings', rings]); // rings given replace the scope
    else if (field(id).indeterminate) settings.push([name, field(id).dataset.held]); // a value the box cannot show
    else settings.push([name, field(id).checked ? on : off]);
  }
  settings.push(['rounds', checkedIn('rounds').value]);
  for (const { name } of fieldSettings()) {
    const value = settingField(name).value.trim();
    if (value !== '') settings.push([name, value]);
  }
  settings.push(['seed', seed]);
  // A start of an opinion an agent takes no shares, so the Opinions box
  // stands aside; a start by the shares is the default, which the box sets.
  const start = settings.find(([name]) => name === 'start')?.[1];
  const aside = start === 'distinct' ? ['preset', 'shares'] : start === undefined ? [] : ['start'];
  return settings.filter(([name]) => !aside.includes(name));
}

// Selects the item of radio group `group` with `value`, adding one for a value
// the group lacks (a round limit the link names).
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
    if (name === 'preset') choose('opinions', value, name);
    else if (name === 'shares') {
      field('shares').value = value;
      field('shares-item').checked = true;
    } else if (name === 'rounds') choose(name, value);
    else if (settingField(name)) settingField(name).value = value;
    else if (field(name)?.type === 'text') field(name).value = value; // a fixed field, not a check box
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

// The link's settings, whether it asks to start at once and the compared
// run's settings ('' for none); throws an Error
// saying what is wrong with the link.
export function readLink(search) {
  const settings = [];
  let start = false;
  let compare = '';
  const seen = new Set();
  const names = linkNames();
  for (const [name, value] of new URLSearchParams(search)) {
    if (!names.includes(name))
      throw new Error(`the link's '${name}' is not a setting; it may name ${names.join(', ')}`);
    const starting = name === 'start' && (value === '1' || value === '0');
    const key = starting ? 'start=1' : name;
    if (seen.has(key)) throw new Error(`the link names '${name}' twice`);
    seen.add(key);
    if (name === 'compare') compare = value;
    else if (starting) start = value === '1';
    else settings.push([name, value]);
  }
  return { settings, start, compare };
}

// The query of a link to `settings`: those away from the defaults, and the
// seed; the colons of shares stay readable.
// With `compare`, the compared run's settings ride along.
export function linkQuery(settings, compare = '') {
  const away = settings.filter(([name, value]) => defaultOf(name) !== value);
  if (compare !== '') away.push(['compare', compare]);
  const encode = (text) => encodeURIComponent(text).replaceAll('%3A', ':');
  return `?${away.map(([name, value]) => `${encode(name)}=${encode(value)}`).join('&')}`;
}

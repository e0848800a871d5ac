// The names of a run's files, after its settings: vestrel-50x50-shares7-3-d2-seed13.png.
import { sizeOf } from './player.js';
import { defaultOf } from './settings.js';

const SHORT = { distance: 'd', rings: 'r', rounds: 'rounds' };
const NAMED_FIRST = ['size', 'preset', 'shares', 'distance', 'seed'];

// `what` ends the name: '.png', '-chart.png', '-final.txt' and so on. The
// size, the shares and the distance exponent always; other settings when
// away from their defaults: a word as it is (fraction), a number after its name.
export function fileName(settings, what) {
  const value = (name) => settings.find(([setting]) => setting === name)?.[1];
  const { width, height } = sizeOf(settings);
  const shares = value('shares') ? `shares${value('shares')}` : `preset${value('preset') ?? defaultOf('preset')}`;
  const parts = ['vestrel', `${width}x${height}`, shares.replaceAll(':', '-'), `d${value('distance') ?? defaultOf('distance')}`];
  for (const [name, given] of settings) {
    if (NAMED_FIRST.includes(name) || given === defaultOf(name)) continue;
    parts.push(SHORT[name] || /^[0-9.eE+-]/.test(given) ? `${SHORT[name] ?? name}${given}` : given);
  }
  parts.push(`seed${value('seed') ?? 'none'}`);
  // Only letters, digits, dots and dashes, whatever a link gave.
  return parts.join('-').replace(/[^A-Za-z0-9.-]/g, '_') + what;
}

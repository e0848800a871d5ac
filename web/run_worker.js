// Plays runs off the page's thread, so the page stays responsive: the
// model, compiled to WebAssembly, hands over each round as it ends.
importScripts('vestrel.js');

const ready = loadVestrel();

self.onmessage = async ({ data }) => {
  const vestrel = await ready;
  if (data.kind === 'hello') {
    self.postMessage({
      kind: 'ready', helpLines: vestrel.helpLines(), presets: vestrel.presetNames(), settings: vestrel.settings(),
    });
  } else if (data.kind === 'check') {
    self.postMessage({ kind: 'checked', ...vestrel.checkSettings(data.settings) });
  } else if (data.kind === 'play') {
    const started = performance.now();
    const result = vestrel.playRun(data.settings, (round, changes, populations, lattice, lines) => {
      // The view into the module's memory lasts only for this call.
      const copy = new Uint8Array(lattice);
      self.postMessage({ kind: 'round', round, changes, populations, lattice: copy, lines }, [copy.buffer]);
    });
    if (result.error !== undefined) {
      self.postMessage({ kind: 'refused', error: result.error });
      return;
    }
    const milliseconds = performance.now() - started;
    self.postMessage({ kind: 'finished', lines: result.lines, csv: result.csv, lattice: result.lattice, milliseconds });
  }
};

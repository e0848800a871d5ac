// Ready lessons: each a link that sets the controls (?lesson=NAME stands for
// its settings) and a few sentences on what to watch. Their seeds are
// fixed, so that what the text says is what the run shows; each claim is
// the runner's run with the same settings.
export const LESSONS = [
  {
    name: 'minority',
    title: 'Minority clusters survive',
    query: 'shares=7:3&distance=4&seed=1',
    text: 'Seven agents in ten start with opinion 1 (light blue), three with opinion 2 (dark blue). With the ' +
      'distance exponent 4 an agent hears mostly its nearest neighbours, so small pockets of the minority ' +
      'hold out: the run settles after 6 rounds with 95 agents of opinion 2 left, in 16 small clusters.',
  },
  {
    name: 'exponent',
    title: 'Why the exponent matters',
    query: 'shares=7:3&distance=4&compare=distance=2&seed=1',
    text: 'The same start lattice twice: exponent 4 on the left, 2 on the right. With 2, distant agents weigh ' +
      'far more and every agent hears the whole majority: opinion 2 is gone by round 2. With 4 the ' +
      'neighbourhood wins, and 95 agents of the minority survive.',
  },
  {
    name: 'fraction',
    title: 'Fraction-size against accumulative',
    query: 'shares=7:3&distance=2&compare=model=fraction&seed=1',
    text: 'Accumulative (left) adds up the influence of every agent, so the larger group wins everywhere: ' +
      'consensus in round 2. Fraction-size (right) weighs each opinion by its share around an agent: the ' +
      'minority keeps 542 agents in 4 large clusters, and the run settles after 19 rounds.',
  },
  {
    name: 'blinking',
    title: 'Synchronous blinking',
    query: 'update=sync&distance=nb&rounds=100&seed=1',
    text: 'Every agent updates at once from the same picture of the round before. Nearest neighbours only: ' +
      'from round 15 on, the same 24 agents change opinion every round, back and forth, a blinking that ' +
      'never settles; the run goes on to its round limit of 100. Step through a few rounds to see them.',
  },
];

// The lesson named `name`, or none.
export const lessonNamed = (name) => LESSONS.find((lesson) => lesson.name === name);

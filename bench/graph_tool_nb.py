"""graph-tool's majority voter, synchronous, one thread, on the work of
model_bench's SyncNearestRound: a 50 x 50 torus, each agent's von Neumann
neighbours plus itself, two opinions, a checkerboard start under which every
agent changes in every round. Prints the median processor time of one round
in us (processor time, as model_bench reports it, since machines are shared).

Run with Debian's interpreter: /usr/bin/python3 bench/graph_tool_nb.py
"""
import statistics
import sys
import time

import graph_tool.all as gt

SIDE, ROUNDS, SAMPLES = 50, 2000, 7

gt.openmp_set_num_threads(1)
g = gt.lattice([SIDE, SIDE], periodic=True)
for v in list(g.vertices()):
    g.add_edge(v, v)  # the agent acts on itself
start = g.new_vertex_property("int32_t")
for v in g.vertices():
    i = int(v)
    start[v] = (i // SIDE + i % SIDE) % 2
state = gt.MajorityVoterState(g, q=2, r=0, s=start)
if state.iterate_sync(niter=1) != SIDE * SIDE:
    sys.exit("the checkerboard must change every agent in every round")

samples = []
for _ in range(SAMPLES):
    begin = time.process_time()
    changed = state.iterate_sync(niter=ROUNDS)
    samples.append((time.process_time() - begin) / ROUNDS * 1e6)
    if changed != ROUNDS * SIDE * SIDE:
        sys.exit("a round did not change every agent")
print(f"{statistics.median(samples):.1f}")

// Rotozoomer, tunnel, warp, lens and credits benchmarks.

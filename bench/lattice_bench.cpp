// Starfield and ball lattice benchmarks.

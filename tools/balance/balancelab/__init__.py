"""Seeded tuning sweeps of the headless simulator, one Dask job per game."""

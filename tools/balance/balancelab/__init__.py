"""Seeded tuning sweeps of the headless simulator, run as one Dask task per game."""

// Keeps the logic library non-empty until the stock logic arrives.

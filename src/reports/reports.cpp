// Keeps the logic library non-empty until the report statements arrive.

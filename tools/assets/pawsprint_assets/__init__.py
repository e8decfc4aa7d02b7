"""PawSprint asset generator: every file under data/ that the game loads, made from code."""

-- Players and their values on the nine boards. A player is known only by the SHA-256 of the
-- secret their game made at first start; the secret itself never reaches the database.
CREATE TABLE players (
  player_key TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);

-- One row per player and board: the best (or latest total) value, and when it was reached
-- (milliseconds since 1970), which orders equal values: whoever got there first stands higher.
CREATE TABLE scores (
  player_key TEXT NOT NULL REFERENCES players (player_key),
  board INTEGER NOT NULL CHECK (board BETWEEN 0 AND 8),
  value BIGINT NOT NULL CHECK (value > 0),
  reached_at BIGINT NOT NULL,
  PRIMARY KEY (player_key, board)
);

CREATE INDEX scores_by_standing ON scores (board, value DESC, reached_at, player_key);

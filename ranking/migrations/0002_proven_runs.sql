-- Runs the service has played again from their proofs: every world board is derived from these.
-- A run is known by the SHA-256 of its rules version, course seed, difficulty, variant and skill
-- powers, so the same run counts once whoever sends it, whatever else its proof holds.
CREATE TABLE proven_runs (
  proof_key TEXT PRIMARY KEY,
  player_key TEXT NOT NULL REFERENCES players (player_key),
  received_at BIGINT NOT NULL,
  rules INTEGER NOT NULL,
  difficulty INTEGER NOT NULL CHECK (difficulty BETWEEN 0 AND 2),
  secret INTEGER NOT NULL CHECK (secret IN (0, 1)),
  frames BIGINT NOT NULL CHECK (frames > 0),
  meters BIGINT NOT NULL CHECK (meters >= 0),
  fish BIGINT NOT NULL CHECK (fish >= 0),
  fish_gained BIGINT NOT NULL CHECK (fish_gained >= 0),
  jumps BIGINT NOT NULL,
  slides BIGINT NOT NULL,
  attacks BIGINT NOT NULL,
  shields BIGINT NOT NULL,
  proof TEXT NOT NULL
);

CREATE INDEX proven_runs_by_player ON proven_runs (player_key);
CREATE INDEX proven_runs_by_board ON proven_runs (difficulty, secret, meters DESC, received_at);

-- The play time credited to each player, against the time that has passed since their first run.
CREATE TABLE play_time (
  player_key TEXT PRIMARY KEY REFERENCES players (player_key),
  first_run_at BIGINT NOT NULL,
  played_ms BIGINT NOT NULL
);

-- The values sent bare before runs were proven: kept, shown on no world board.
CREATE TABLE unproven_scores (
  player_key TEXT NOT NULL,
  board INTEGER NOT NULL,
  value BIGINT NOT NULL,
  reached_at BIGINT NOT NULL,
  PRIMARY KEY (player_key, board)
);
INSERT INTO unproven_scores (player_key, board, value, reached_at)
  SELECT player_key, board, value, reached_at FROM scores;
DELETE FROM scores;

-- Saves kept for a transfer code: sealed with a key derived from the code and found by another
-- hash of it; the code itself is never stored. Texts are hex.
CREATE TABLE save_vault (
  vault_id TEXT PRIMARY KEY,
  salt TEXT NOT NULL,
  nonce TEXT NOT NULL,
  sealed TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL
);

CREATE INDEX save_vault_by_expiry ON save_vault (expires_at);

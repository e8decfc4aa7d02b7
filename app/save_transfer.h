// What a host offers for moving a save to another device or browser (データ引き継ぎ): a transfer
// code from the ranking service, the save exported to a file and imported from one, and whether
// the browser keeps the saves for good. Answers come later, on the UI thread; the host restarts
// the game itself once it has put a restored save in place.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pawsprint {

struct TransferAnswer {
  enum class Kind {
    Code,         // `text` is the new code
    Exported,     // the save went to a file
    NoSuchCode,   // no save is kept under the code entered
    Unreachable,  // no transfer service, or it did not answer
    BadFile,      // the file chosen holds no save of this game
    Restoring,    // the save is in place; the game starts again with it
  };
  Kind kind;
  std::string text;
};

using TransferDone = std::function<void(const TransferAnswer&)>;

class SaveTransferHost {
 public:
  virtual ~SaveTransferHost() = default;
  /// True when the browser keeps the saves for good, false when it may clear them; nothing
  /// where the host has no such notion (the desktop).
  virtual std::optional<bool> storageKept() const = 0;
  virtual void issueCode(TransferDone done) = 0;
  /// `code` as the player typed it.
  virtual void restore(const std::string& code, TransferDone done) = 0;
  virtual void exportSave(TransferDone done) = 0;
  /// Asks the player for a file; no answer when they close the file chooser.
  virtual void importSave(TransferDone done) = 0;
};

/// The host's transfer (not owned), or null: the popup then says no service can be reached.
void setSaveTransferHost(SaveTransferHost* host);
SaveTransferHost* saveTransferHost();

}  // namespace pawsprint

// Calls from the game to static methods of the host activity, looked up as the phone's Java
// bridge does: by class ("org/example/AppActivity"), method name and signature ("(Ljava/lang/
// String;)V"). The host registers what it offers; a call to a method nobody registered does
// nothing. Arguments are texts (UTF-8) and 32-bit integers, the only kinds the game passes.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

using HostArgument = std::variant<std::string, int>;
using HostArguments = std::vector<HostArgument>;
using HostMethod = std::function<void(const HostArguments&)>;

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  /// Offers `method` as the static void method `className.methodName` with `signature`,
  /// replacing an earlier one. Signatures take "I" and "Ljava/lang/String;" parameters and
  /// return "V"; any other is refused and logged. Returns whether the method was registered.
  bool registerStaticMethod(std::string_view className, std::string_view methodName,
                            std::string_view signature, HostMethod method);
  /// Withdraws a method; returns whether one was registered under exactly these three names.
  bool unregisterStaticMethod(std::string_view className, std::string_view methodName,
                              std::string_view signature);
  /// Whether a method is registered under exactly these three names.
  bool hasStaticMethod(std::string_view className, std::string_view methodName,
                       std::string_view signature) const;

  /// Runs the method registered under these three names with `arguments`; returns whether one
  /// ran. A missing method does nothing (logged once per name); arguments that do not fit the
  /// signature are logged and the method is not called.
  virtual bool callStaticVoidMethod(std::string_view className, std::string_view methodName,
                                    std::string_view signature, const HostArguments& arguments);

 private:
  enum class Parameter { Integer, Text };
  struct Registered {
    std::vector<Parameter> parameters;
    HostMethod method;
  };
  using Key = std::tuple<std::string, std::string, std::string>;
  using KeyView = std::tuple<std::string_view, std::string_view, std::string_view>;

  static bool parseSignature(std::string_view signature, std::vector<Parameter>& parameters);
  static bool fits(const std::vector<Parameter>& parameters, const HostArguments& arguments);

  // Orders owned keys and looked-up views alike, element by element (clang's library cannot
  // compare a tuple of strings with a tuple of views through std::less<>).
  struct KeyOrder {
    using is_transparent = void;
    template <typename Left, typename Right>
    bool operator()(const Left& left, const Right& right) const {
      return KeyView(std::get<0>(left), std::get<1>(left), std::get<2>(left)) <
             KeyView(std::get<0>(right), std::get<1>(right), std::get<2>(right));
    }
  };

  std::map<Key, Registered, KeyOrder> methods_;
  std::set<Key, KeyOrder> reportedMissing_;
};

/// The bridge the game calls through: the one installed by the host, else an empty bridge.
HostBridge& hostBridge();

/// Installs `bridge` (not owned; it must outlive its use), or the empty fallback for nullptr.
void setHostBridge(HostBridge* bridge);

}  // namespace engine

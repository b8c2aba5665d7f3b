// A user of a real Japanese input method for tests of programs that take typed text through
// GTK's input-method context: uim with Anthy, starting in hiragana, so that romaji typed on the
// virtual display ("tarou", Return) arrives committed as hiragana ("たろう"), with the composition
// shown first.
//
// uim and Anthy find their files in the home directory of the user database, not in $HOME, so the
// programs get a user database of their own (nss_wrapper) naming a temporary home, which is
// removed afterwards with whatever the input method wrote there. The input method's helper server
// is found by its run directory and ended with it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tavorix::test {

class JapaneseInputUser {
 public:
  // uim's GTK 3 module, its Anthy module and nss_wrapper are installed
  // (scripts/deps.sh desktop-test).
  static bool Available();

  JapaneseInputUser();
  ~JapaneseInputUser();
  JapaneseInputUser(const JapaneseInputUser&) = delete;
  JapaneseInputUser& operator=(const JapaneseInputUser&) = delete;

  // What a program's environment needs (to be added with VirtualDisplay::Start): the input
  // module, the home and user database, the run directory; and, for a program built with
  // AddressSanitizer, leave to preload nss_wrapper ahead of it.
  std::vector<std::string> Environment() const;
  const std::filesystem::path& Home() const { return home_; }

 private:
  // The processes that run with this user's run directory.
  std::vector<pid_t> Processes() const;

  std::filesystem::path directory_;
  std::filesystem::path home_;
};

}  // namespace tavorix::test

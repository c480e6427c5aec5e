// same_named_applications.h: two processes of one program (two xterms) are two applications here;
// the quit, relaunch and restart panels, the restart question and the quick restart name each that
// shares its name with another apart, by its first window's title, else by its process id
// ("xterm — logs", "xterm (4711)"). Main thread: the titles are accessibility reads.
#pragma once

#include <map>
#include <string>

namespace app_tools {

// The key two names share when they differ only in case.
std::string sameNameKey(const std::string& name);

// `name` told apart as its process `pid`.
std::string nameToldApart(const std::string& name, int pid);

// Each row (with `name` and `pid`) whose name another row shares, told apart; a name of its own
// stays as it is.
template <class Rows>
void nameApartSameNamedRows(Rows& rows) {
  std::map<std::string, int> named;
  for (const auto& row : rows) ++named[sameNameKey(row.name)];
  for (auto& row : rows)
    if (named[sameNameKey(row.name)] >= 2) row.name = nameToldApart(row.name, row.pid);
}

}  // namespace app_tools

// Running the project's programs from tests: where file permissions hold, and on schema folders
// made for a case.
#pragma once

#include <string>

namespace oracle::test {

// What goes before a command so that file permissions hold for it. Root passes over them, so as
// root the program runs without the capabilities that do (it still owns the files it made and
// reaches wherever the tests were built, also a home folder no one else may enter); for any other
// user nothing is needed.
[[nodiscard]] std::string UnderFilePermissions();

// A schema folder at `folder`, made anew, of links to the files of schema/ (and its demo/ folder),
// the file `without` left out.
void LinkedSchemaFolder(const std::string& folder, const std::string& without = "");

}  // namespace oracle::test

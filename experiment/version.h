#pragma once
// Which program made a result: the version, and in a build from a git
// checkout the source commit, e.g. "0.2.0+g651b7fc".

namespace vestrel {

const char* VersionText();

}  // namespace vestrel

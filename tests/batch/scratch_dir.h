#pragma once
// A fresh temporary directory for one test, removed with everything in it.

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace vestrel {

class ScratchDir {
 public:
  ScratchDir() {
    std::random_device random;
    // create_directory is false when the name is taken, by a test running beside this one.
    do dir_ = std::filesystem::temp_directory_path() / ("vestrel-batch-test." + std::to_string(random()));
    while (!std::filesystem::create_directory(dir_));
  }
  ~ScratchDir() { std::filesystem::remove_all(dir_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  std::string Read(const std::string& name) const {
    std::ostringstream text;
    text << std::ifstream(dir_ / name, std::ios::binary).rdbuf();
    return text.str();
  }

  // Every file in the directory with its contents.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      files[name] = entry.is_regular_file() ? Read(name) : "<directory>";
    }
    return files;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace vestrel

// The bridge to the host activity: static void methods of a host class, looked up by class
// path, name and signature, called with no argument or one boolean. A method that cannot be
// found does nothing and the caller goes on. Also the platform's message box and the opening of
// an address (the store page).
#pragma once

#include <optional>
#include <string>

namespace acre {

class Journal;

class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // True when the method was found and called and did its work (one that threw did not).
  virtual bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                    const std::string& signature, std::optional<bool> arg) = 0;
  virtual void openURL(const std::string& url) = 0;
  virtual void messageBox(const std::string& message, const std::string& title) = 0;
};

class Host {
 public:
  Host(Journal& journal, HostBackend& backend) : journal_(journal), backend_(&backend) {}
  void setBackend(HostBackend& backend) { backend_ = &backend; }
  HostBackend& backend() const { return *backend_; }

  // Journaled as {"ev":"host","method":...,"found":...} with "arg" for a boolean argument.
  bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                            const std::string& signature, std::optional<bool> arg = {});
  // Journaled as {"ev":"url","url":...}.
  void openURL(const std::string& url);
  // Journaled as {"ev":"message","title":...,"text":...}.
  void messageBox(const std::string& message, const std::string& title);

 private:
  Journal& journal_;
  HostBackend* backend_;
};

}  // namespace acre

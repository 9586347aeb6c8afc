// The bridge to the host activity: named operations the game describes once (HostMethod),
// called with no argument or one boolean. A method the platform cannot find does nothing and
// the caller goes on. Also the platform's message box and the opening of an address (the store
// page).
#pragma once

#include <optional>
#include <string>

namespace acre {

class Journal;

// A host operation as the game describes it, once: the name the journal tells, and where and
// in what form the platform finds it. The engine reads only the name; what `where` and `form`
// mean is the backend's own (the Android backend: the class path and the JNI signature).
// All three are strings that outlive the call (the game's are constants).
struct HostMethod {
  const char* name;
  const char* where;
  const char* form;
};

class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // True when the method was found and called and did its work (one that threw did not).
  virtual bool call(const HostMethod& method, std::optional<bool> arg) = 0;
  virtual void openURL(const std::string& url) = 0;
  virtual void messageBox(const std::string& message, const std::string& title) = 0;
};

class Host {
 public:
  Host(Journal& journal, HostBackend& backend) : journal_(journal), backend_(&backend) {}
  void setBackend(HostBackend& backend) { backend_ = &backend; }
  HostBackend& backend() const { return *backend_; }

  // Journaled as {"ev":"host","method":...,"found":...} with "arg" for a boolean argument.
  bool call(const HostMethod& method, std::optional<bool> arg = {});
  // Journaled as {"ev":"url","url":...}.
  void openURL(const std::string& url);
  // Journaled as {"ev":"message","title":...,"text":...}.
  void messageBox(const std::string& message, const std::string& title);

 private:
  Journal& journal_;
  HostBackend* backend_;
};

}  // namespace acre

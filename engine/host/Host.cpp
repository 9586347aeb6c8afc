// The host bridge's calls, journaled and handed to the platform's backend.
#include "engine/host/Host.h"

#include "engine/journal/Journal.h"

namespace acre {

// The backend goes first because the journal entry needs its result; a method that was not found
// is recorded too.
bool Host::call(const HostMethod& method, std::optional<bool> arg) {
  const bool found = backend_->call(method, arg);
  std::vector<std::pair<std::string, JournalValue>> fields{{"method", std::string(method.name)},
                                                           {"found", found}};
  // An argument of false is still recorded; only an absent one leaves the field out.
  if (arg) fields.emplace_back("arg", *arg);
  journal_.record("host", std::move(fields));
  return found;
}

// Journaled before the backend acts, so the entry does not depend on the outcome.
void Host::openURL(const std::string& url) {
  journal_.record("url", {{"url", url}});
  backend_->openURL(url);
}

void Host::messageBox(const std::string& message, const std::string& title) {
  journal_.record("message", {{"title", title}, {"text", message}});
  backend_->messageBox(message, title);
}

}  // namespace acre

#include "net/HttpGet.h"

#include <memory>

#include "core/Application.h"
#include "net/HttpClient.h"

namespace mt {

Routine HttpGet(std::string url, HttpResult& result, HttpOptions options) {
  // The callback writes to state shared with this frame, so it may outlive the routine.
  struct State {
    bool done = false;
    HttpResult result;
  };
  auto state = std::make_shared<State>();
  Application::Current().Get<HttpClient>().Get(
      std::move(url),
      [state](HttpResult answer) {
        state->result = std::move(answer);
        state->done = true;
      },
      options);
  while (!state->done) co_await NextFrame{};
  result = std::move(state->result);
}

}  // namespace mt

#pragma once
// The body of a program's main, so that nothing escapes it: whatever goes wrong ends in the
// one line `fail` writes, and its exit code.

#include <exception>
#include <new>
#include <string>

namespace engine {

template <class Body, class Fail>
int GuardedMain(Body body, Fail fail) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  } catch (const std::exception& e) {
    return fail(std::string("internal error: ") + e.what());
  } catch (...) {
    return fail("internal error of an unknown kind");
  }
}

}  // namespace engine

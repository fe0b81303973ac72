// Instance lists of the component kinds that the engine's queries walk (cameras, colliders,
// renderers, UI elements). A component joins its list when constructed and leaves it when
// destroyed; queries skip the ones whose object is inactive.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace ct {

template <class T>
class Registered {
 public:
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
  // Calls f(T&) for every live instance, in creation order.
  template <class F>
  static void ForEach(F&& f) {
    for (Registered* r : List()) f(static_cast<T&>(*r));
  }
  static std::vector<T*> Instances() {
    std::vector<T*> out;
    out.reserve(List().size());
    for (Registered* r : List()) out.push_back(static_cast<T*>(r));
    return out;
  }

 protected:
  // Kept as the base pointer: the derived object is not built yet when this runs.
  Registered() { List().push_back(this); }
  ~Registered() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
  }

 private:
  static std::vector<Registered*>& List() {
    static std::vector<Registered*> list;
    return list;
  }
};

// A stable sort for the short lists queries build from these (cameras, canvases): insertion,
// in place, where std::stable_sort would allocate a buffer on every call.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
  for (size_t i = 1; i < v.size(); ++i)
    for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

}  // namespace ct

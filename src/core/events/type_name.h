#pragma once
// Readable class names for log texts and for naming singleton objects: the class's own name
// without its namespaces ("TickManager", not "Kestrel::Core::Runtime::TickManager").
#include <string>
#include <typeinfo>

namespace Kestrel::Core::Runtime {

// Demangled name of the type with the enclosing namespaces and classes cut off; template
// arguments are kept as written by the compiler.
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace Kestrel::Core::Runtime

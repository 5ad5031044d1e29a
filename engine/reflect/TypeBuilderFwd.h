#pragma once
// The reflection builders by name alone, for a header that declares a component's or a record's
// `static void describe(TypeBuilder<T>&)`. The builders themselves, with the JSON codec they
// instantiate, come from engine/reflect/TypeRegistry.h in the .cpp that defines describe, so a
// file that only uses a component does not compile the codec.
namespace mr {

template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;

}  // namespace mr

#pragma once
// Names of an enum's values for scene files and the driver. Specialise it next to the enum:
//   template <> struct EnumNames<Form> {
//       static constexpr std::pair<const char*, Form> values[] = {{"MAN", Form::MAN}, {"CAR", Form::CAR}};
//   };
// or give the names at the field: t.field("form", &Racer::form, {{"MAN", Form::MAN}, ...}).
// Apart from the codec (FieldCodec.h) so that an enum's header names its values without it.
namespace mr {

template <class E>
struct EnumNames;

}  // namespace mr

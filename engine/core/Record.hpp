/*
 * Turns a list of field names into a compile-time tuple of key and member-pointer pairs.
 * ENGINE_RECORD counts its names with a macro that picks one argument by position, then runs a
 * chain of numbered macros that emits one Field per name. The result is wrapped in a function
 * named EngineRecordFields, overloaded on a pointer to the struct. The Record concept tests
 * whether that function can be called for a type, and FieldsOf calls it to hand the tuple to
 * generic code.
 */
#pragma once
// Record: the key list of a plain struct that crosses the network or goes to
// a file, declared beside the struct in a header that needs no JSON library.
//
//   struct UserToken { std::string playToken; std::string username; };
//   ENGINE_RECORD(UserToken, playToken, username)
//
// declares, in the struct's namespace, a constexpr function found by
// argument-dependent lookup that lists each field's key (its name) and
// member in the order written. That order is the key order of every body
// written, and engine/core/Json.hpp reads and writes any type that has such
// a list; nothing else is needed to make a struct a record. Up to 40 fields.
#include <tuple>

namespace engine::record {

// One entry of a key list. M differs from field to field, which is why the list is a tuple and not
// an array.
template <class C, class M>
struct Field {
    // Points at the string literal made by the macro, so it stays valid for the whole program.
    const char* key;
    // Names the member without an object; it is applied to one with the .* operator, for reading
    // or writing.
    M C::*member;
};
// Lets the macro write Field{key, pointer} and have the struct and member types deduced.
template <class C, class M>
Field(const char*, M C::*) -> Field<C, M>;

// True for a type whose key list ENGINE_RECORD declared.
template <class T>
concept Record = requires(const T* tag) {
    // Nothing is called here; a type without a matching function just makes the concept false. A
    // pointer to a derived struct converts to its base, so a struct deriving from a record also
    // matches, with the base's list unless it declares its own.
    EngineRecordFields(tag);
};

// The null pointer only carries the type that selects the overload and is never read. The return
// type is deduced, so the ENGINE_RECORD line must come before the first use for that struct.
template <Record T>
constexpr auto FieldsOf() {
    return EngineRecordFields(static_cast<const T*>(nullptr));
}

}  // namespace engine::record

// For UserToken and playToken this gives Field{"playToken", &UserToken::playToken}, so renaming a
// member also renames its key. The leading :: makes it work from any namespace. The member must be
// non-static and accessible where the macro is used.
#define ENGINE_RECORD_FIELD_(Type, field) \
    ::engine::record::Field {             \
#field, &Type::field              \
    }

// Ends the chain, and adds no comma after the last entry.
#define ENGINE_RECORD_EACH_1_(T, a) ENGINE_RECORD_FIELD_(T, a)
// Emits the first name and passes the rest to the macro one lower. The preprocessor does not
// expand a macro again inside its own expansion, so recursion is impossible and each count needs
// its own macro. For playToken, username this step emits playToken and EACH_1 emits username,
// keeping the order written.
#define ENGINE_RECORD_EACH_2_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_1_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_3_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_2_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_4_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_3_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_5_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_4_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_6_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_5_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_7_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_6_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_8_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_7_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_9_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_8_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_10_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_9_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_11_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_10_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_12_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_11_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_13_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_12_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_14_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_13_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_15_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_14_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_16_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_15_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_17_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_16_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_18_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_17_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_19_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_18_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_20_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_19_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_21_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_20_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_22_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_21_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_23_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_22_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_24_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_23_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_25_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_24_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_26_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_25_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_27_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_26_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_28_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_27_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_29_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_28_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_30_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_29_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_31_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_30_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_32_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_31_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_33_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_32_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_34_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_33_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_35_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_34_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_36_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_35_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_37_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_36_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_38_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_37_(T, __VA_ARGS__)
#define ENGINE_RECORD_EACH_39_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_38_(T, __VA_ARGS__)
// Top of the chain. A higher limit needs another macro here, another placeholder in
// ENGINE_RECORD_PICK_ and another entry at the front of the list in ENGINE_RECORD_EACH_.
#define ENGINE_RECORD_EACH_40_(T, a, ...) \
    ENGINE_RECORD_FIELD_(T, a), ENGINE_RECORD_EACH_39_(T, __VA_ARGS__)

// Expands to its 41st argument and discards the rest. With a single name exactly 41 arguments
// arrive and the trailing part is empty, which C++20 allows.
#define ENGINE_RECORD_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
                            _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30,  \
                            _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, name, ...)           \
    name
// The field names push the descending list to the right, so the 41st argument is the macro for
// their count: two names leave the 39th entry there, ENGINE_RECORD_EACH_2_. The list must
// therefore stay complete and in falling order. With 41 names the last name itself would be
// picked, hence the limit of 40.
#define ENGINE_RECORD_EACH_(T, ...)                                                             \
    ENGINE_RECORD_PICK_(__VA_ARGS__, ENGINE_RECORD_EACH_40_, ENGINE_RECORD_EACH_39_,            \
                        ENGINE_RECORD_EACH_38_, ENGINE_RECORD_EACH_37_, ENGINE_RECORD_EACH_36_, \
                        ENGINE_RECORD_EACH_35_, ENGINE_RECORD_EACH_34_, ENGINE_RECORD_EACH_33_, \
                        ENGINE_RECORD_EACH_32_, ENGINE_RECORD_EACH_31_, ENGINE_RECORD_EACH_30_, \
                        ENGINE_RECORD_EACH_29_, ENGINE_RECORD_EACH_28_, ENGINE_RECORD_EACH_27_, \
                        ENGINE_RECORD_EACH_26_, ENGINE_RECORD_EACH_25_, ENGINE_RECORD_EACH_24_, \
                        ENGINE_RECORD_EACH_23_, ENGINE_RECORD_EACH_22_, ENGINE_RECORD_EACH_21_, \
                        ENGINE_RECORD_EACH_20_, ENGINE_RECORD_EACH_19_, ENGINE_RECORD_EACH_18_, \
                        ENGINE_RECORD_EACH_17_, ENGINE_RECORD_EACH_16_, ENGINE_RECORD_EACH_15_, \
                        ENGINE_RECORD_EACH_14_, ENGINE_RECORD_EACH_13_, ENGINE_RECORD_EACH_12_, \
                        ENGINE_RECORD_EACH_11_, ENGINE_RECORD_EACH_10_, ENGINE_RECORD_EACH_9_,  \
                        ENGINE_RECORD_EACH_8_, ENGINE_RECORD_EACH_7_, ENGINE_RECORD_EACH_6_,    \
                        ENGINE_RECORD_EACH_5_, ENGINE_RECORD_EACH_4_, ENGINE_RECORD_EACH_3_,    \
                        ENGINE_RECORD_EACH_2_, ENGINE_RECORD_EACH_1_)                           \
    (T, __VA_ARGS__)

// Used at namespace scope after the struct is complete, since it takes member addresses. A
// constexpr function is implicitly inline, so the header can be included in many source files.
#define ENGINE_RECORD(Type, ...)                                      \
    [[maybe_unused]] constexpr auto EngineRecordFields(const Type*) { \
        return std::tuple{ENGINE_RECORD_EACH_(Type, __VA_ARGS__)};    \
    }

/*
 * Decides whether a component or handler name from a stored form can become a member name in the
 * generated C++ class. Four fixed name tables and a parser for the <cinttypes> format macros feed
 * IdentifierProblem, which tries them in a fixed order and reports the first reason it finds. Each
 * table is built once on first use as a static set of views over string literals. IsFormVirtual
 * consults a separate table of the framework form's virtual functions. All lookups are exact and
 * case-sensitive, so "Int" or "Null" pass while "int" and "NULL" are refused.
 */
#include "MemberNames.h"

#include <set>

namespace kelhead::formgen {

namespace {

using TNameSet = std::set<std::string_view>;

// C++20 keywords and alternative tokens, and typeof, a keyword in the GNU
// dialects compilers default to.
const TNameSet& Keywords() {
  // The set holds string_views of string literals, which have static storage, so the views never
  // dangle; the function-local static is built once, on the first call, and C++ makes that
  // initialization thread-safe.
  static const TNameSet names = {
      "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
      "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
      "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
      "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
      "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
      "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
      "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
      "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
      "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
      "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
      "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
      "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
      "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
      "xor_eq",      "typeof"};
  return names;
}

// Macros the C++ standard library defines (its C headers included), which
// any header of a program may bring in before the generated one.
const TNameSet& StandardMacros() {
  // A name here would be replaced by the preprocessor wherever the generated header is compiled
  // after the library header that defines it, so a member named EOF or errno would not compile as
  // written.
  static const TNameSet names = {
      // <cstddef>, <cstdio>, <cstdlib>, <cassert>, <csetjmp>, <cstdarg>, <clocale>, <ctime>
      "NULL", "offsetof", "EOF", "BUFSIZ", "FILENAME_MAX", "FOPEN_MAX", "L_tmpnam", "TMP_MAX", "SEEK_SET", "SEEK_CUR",
      "SEEK_END", "stdin", "stdout", "stderr", "EXIT_SUCCESS", "EXIT_FAILURE", "RAND_MAX", "MB_CUR_MAX", "assert",
      "setjmp", "va_start", "va_arg", "va_end", "va_copy", "LC_ALL", "LC_COLLATE", "LC_CTYPE", "LC_MONETARY",
      "LC_NUMERIC", "LC_TIME", "CLOCKS_PER_SEC", "TIME_UTC",
      // <climits>, <cfloat>
      "CHAR_BIT", "SCHAR_MIN", "SCHAR_MAX", "UCHAR_MAX", "CHAR_MIN", "CHAR_MAX", "MB_LEN_MAX", "SHRT_MIN", "SHRT_MAX",
      "USHRT_MAX", "INT_MIN", "INT_MAX", "UINT_MAX", "LONG_MIN", "LONG_MAX", "ULONG_MAX", "LLONG_MIN", "LLONG_MAX",
      "ULLONG_MAX", "FLT_RADIX", "FLT_ROUNDS", "FLT_EVAL_METHOD", "DECIMAL_DIG", "FLT_DECIMAL_DIG", "DBL_DECIMAL_DIG",
      "LDBL_DECIMAL_DIG", "FLT_MANT_DIG", "DBL_MANT_DIG", "LDBL_MANT_DIG", "FLT_DIG", "DBL_DIG", "LDBL_DIG",
      "FLT_MIN_EXP", "DBL_MIN_EXP", "LDBL_MIN_EXP", "FLT_MIN_10_EXP", "DBL_MIN_10_EXP", "LDBL_MIN_10_EXP",
      "FLT_MAX_EXP", "DBL_MAX_EXP", "LDBL_MAX_EXP", "FLT_MAX_10_EXP", "DBL_MAX_10_EXP", "LDBL_MAX_10_EXP", "FLT_MAX",
      "DBL_MAX", "LDBL_MAX", "FLT_EPSILON", "DBL_EPSILON", "LDBL_EPSILON", "FLT_MIN", "DBL_MIN", "LDBL_MIN",
      "FLT_TRUE_MIN", "DBL_TRUE_MIN", "LDBL_TRUE_MIN", "FLT_HAS_SUBNORM", "DBL_HAS_SUBNORM", "LDBL_HAS_SUBNORM",
      // <cstdint>, <cwchar>, <cinttypes> (its PRI and SCN macros below)
      "INT8_MIN", "INT16_MIN", "INT32_MIN", "INT64_MIN", "INT8_MAX", "INT16_MAX", "INT32_MAX", "INT64_MAX", "UINT8_MAX",
      "UINT16_MAX", "UINT32_MAX", "UINT64_MAX", "INT_LEAST8_MIN", "INT_LEAST16_MIN", "INT_LEAST32_MIN",
      "INT_LEAST64_MIN", "INT_LEAST8_MAX", "INT_LEAST16_MAX", "INT_LEAST32_MAX", "INT_LEAST64_MAX", "UINT_LEAST8_MAX",
      "UINT_LEAST16_MAX", "UINT_LEAST32_MAX", "UINT_LEAST64_MAX", "INT_FAST8_MIN", "INT_FAST16_MIN", "INT_FAST32_MIN",
      "INT_FAST64_MIN", "INT_FAST8_MAX", "INT_FAST16_MAX", "INT_FAST32_MAX", "INT_FAST64_MAX", "UINT_FAST8_MAX",
      "UINT_FAST16_MAX", "UINT_FAST32_MAX", "UINT_FAST64_MAX", "INTPTR_MIN", "INTPTR_MAX", "UINTPTR_MAX", "INTMAX_MIN",
      "INTMAX_MAX", "UINTMAX_MAX", "PTRDIFF_MIN", "PTRDIFF_MAX", "SIZE_MAX", "SIG_ATOMIC_MIN", "SIG_ATOMIC_MAX",
      "WCHAR_MIN", "WCHAR_MAX", "WINT_MIN", "WINT_MAX", "INT8_C", "INT16_C", "INT32_C", "INT64_C", "UINT8_C",
      "UINT16_C", "UINT32_C", "UINT64_C", "INTMAX_C", "UINTMAX_C", "WEOF",
      // <cmath>, <cfenv>
      "HUGE_VAL", "HUGE_VALF", "HUGE_VALL", "INFINITY", "NAN", "FP_INFINITE", "FP_NAN", "FP_NORMAL", "FP_SUBNORMAL",
      "FP_ZERO", "FP_FAST_FMA", "FP_FAST_FMAF", "FP_FAST_FMAL", "FP_ILOGB0", "FP_ILOGBNAN", "MATH_ERRNO",
      "MATH_ERREXCEPT", "math_errhandling", "FE_ALL_EXCEPT", "FE_DIVBYZERO", "FE_INEXACT", "FE_INVALID", "FE_OVERFLOW",
      "FE_UNDERFLOW", "FE_DOWNWARD", "FE_TONEAREST", "FE_TOWARDZERO", "FE_UPWARD", "FE_DFL_ENV",
      // <cerrno>, <csignal>
      "errno", "E2BIG", "EACCES", "EADDRINUSE", "EADDRNOTAVAIL", "EAFNOSUPPORT", "EAGAIN", "EALREADY", "EBADF",
      "EBADMSG", "EBUSY", "ECANCELED", "ECHILD", "ECONNABORTED", "ECONNREFUSED", "ECONNRESET", "EDEADLK",
      "EDESTADDRREQ", "EDOM", "EEXIST", "EFAULT", "EFBIG", "EHOSTUNREACH", "EIDRM", "EILSEQ", "EINPROGRESS", "EINTR",
      "EINVAL", "EIO", "EISCONN", "EISDIR", "ELOOP", "EMFILE", "EMLINK", "EMSGSIZE", "ENAMETOOLONG", "ENETDOWN",
      "ENETRESET", "ENETUNREACH", "ENFILE", "ENOBUFS", "ENODATA", "ENODEV", "ENOENT", "ENOEXEC", "ENOLCK", "ENOLINK",
      "ENOMEM", "ENOMSG", "ENOPROTOOPT", "ENOSPC", "ENOSR", "ENOSTR", "ENOSYS", "ENOTCONN", "ENOTDIR", "ENOTEMPTY",
      "ENOTRECOVERABLE", "ENOTSOCK", "ENOTSUP", "ENOTTY", "ENXIO", "EOPNOTSUPP", "EOVERFLOW", "EOWNERDEAD", "EPERM",
      "EPIPE", "EPROTO", "EPROTONOSUPPORT", "EPROTOTYPE", "ERANGE", "EROFS", "ESPIPE", "ESRCH", "ETIME", "ETIMEDOUT",
      "ETXTBSY", "EWOULDBLOCK", "EXDEV", "SIG_DFL", "SIG_ERR", "SIG_IGN", "SIGABRT", "SIGFPE", "SIGILL", "SIGINT",
      "SIGSEGV", "SIGTERM",
      // <atomic>
      "ATOMIC_BOOL_LOCK_FREE", "ATOMIC_CHAR_LOCK_FREE", "ATOMIC_CHAR8_T_LOCK_FREE", "ATOMIC_CHAR16_T_LOCK_FREE",
      "ATOMIC_CHAR32_T_LOCK_FREE", "ATOMIC_WCHAR_T_LOCK_FREE", "ATOMIC_SHORT_LOCK_FREE", "ATOMIC_INT_LOCK_FREE",
      "ATOMIC_LONG_LOCK_FREE", "ATOMIC_LLONG_LOCK_FREE", "ATOMIC_POINTER_LOCK_FREE", "ATOMIC_FLAG_INIT",
      "ATOMIC_VAR_INIT",
      // Set by build settings rather than headers: CMake's release configurations define it.
      "NDEBUG"};
  return names;
}

// The format macros of <cinttypes>: PRI or SCN, a conversion, a width
// (PRId32, SCNxFAST16, PRIuMAX, ...).
bool IsFormatMacro(std::string_view name) {
  // Trace for PRIdLEAST16: the PRI prefix passes here, leaving dLEAST16 after the next line.
  if (!name.starts_with("PRI") && !name.starts_with("SCN")) return false;
  name.remove_prefix(3);
  // Only the six conversions d, i, o, u, x and X are accepted; an empty rest, as in plain PRI or
  // SCN, is rejected before name[0] is read.
  if (name.empty() || std::string_view("diouxX").find(name[0]) == std::string_view::npos) return false;
  name.remove_prefix(1);
  // LEAST is five letters and FAST four, so the first letter picks how much to drop: LEAST16
  // becomes 16, and FAST8 becomes 8.
  if (name.starts_with("LEAST") || name.starts_with("FAST")) name.remove_prefix(name[0] == 'L' ? 5 : 4);
  // The remainder must be exactly one of these widths, so PRIdLEAST16 and PRIuPTR count as macros
  // while PRId24 and PRIdLEAST do not.
  return name == "8" || name == "16" || name == "32" || name == "64" || name == "MAX" || name == "PTR";
}

// Macros compilers predefine in the GNU dialects (the default without
// -std=c++NN), for the systems and processors they target.
const TNameSet& PredefinedMacros() {
  // In the GNU dialects these lowercase names expand to 1 on the targets that define them, so a
  // component called linux would turn into the literal 1 inside the generated class.
  static const TNameSet names = {"linux",  "unix",   "i386", "i486",  "i586",    "i686",    "sun", "sparc",
                                 "mips",   "vax",    "hppa", "m68k",  "mc68000", "ns32000", "sgi", "ultrix",
                                 "bsd4_2", "bsd4_3", "sysV", "sysV4", "pyr",     "tahoe",   "u3b", "u370"};
  return names;
}

// The virtual member functions of kelhead::TForm and its bases. A handler is
// a member function too: one of these names would hide the base's function
// of another signature from the form's class, which compilers warn about.
// (Any other member of TForm may share a name with a component or a handler:
// the generated class and the framework never reach it through the form's
// own class, so hiding it is harmless; the demo's form has a PopupMenu.)
const TNameSet& FormVirtuals() {
  // Names must match exactly: IsFormVirtual reports true for MouseDown or SetFocus, but a handler
  // called OnMouseDown or Paint is not found here.
  static const TNameSet names = {"ClassName",
                                 "ClassInfo",  // TObject, TPersistent
                                 "Loaded",
                                 "Notification",  // TComponent
                                 "SetBounds",
                                 "ClientRect",
                                 "SetParent",
                                 "SetAlign",
                                 "SetEnabled",
                                 "SetVisible",  // TControl
                                 "Invalidate",
                                 "DescribeAccessible",
                                 "DoAccessibleAction",
                                 "WndProc",
                                 "IsWindowed",
                                 "SizeToContent",
                                 "SelfSizingProperty",
                                 "WMLButtonDown",
                                 "WMLButtonUp",
                                 "WMLButtonDblClk",
                                 "WMRButtonDown",
                                 "WMRButtonUp",
                                 "WMMButtonDown",
                                 "WMMButtonUp",
                                 "WMMouseMove",
                                 "CMFontChanged",
                                 "CMTextChanged",
                                 "CMParentFontChanged",
                                 "CMDialogChar",
                                 "CMBiDiModeChanged",
                                 "CMParentBiDiModeChanged",
                                 "MouseDown",
                                 "MouseUp",
                                 "MouseMove",
                                 "DoStartDrag",
                                 "DragOver",
                                 "DragDrop",
                                 "DoEndDrag",
                                 "AcceptsControls",
                                 "AlignRect",
                                 "SetFocus",
                                 "PaintWindow",
                                 "CreateHandle",
                                 "PaintBackground",  // TWinControl
                                 "ApplyBiDiModeToHandle",
                                 "ApplyFontToHandle",
                                 "RunMoveLoop"};  // TForm
  return names;
}

}  // namespace

// The checks run in a fixed order and the first match wins, so the message gives one reason only;
// each message starts with the name as given, e.g. "delete is a C++ keyword".
std::string IdentifierProblem(std::string_view name) {
  const std::string quoted(name);
  if (Keywords().count(name)) return quoted + " is a C++ keyword";
  // The check needs two characters, so a lone underscore passes; a leading underscore before a
  // lowercase letter, such as _label, also passes, since the standard reserves that form only in
  // the global namespace and these names become class members.
  if (name.size() >= 2 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z')
    return quoted + " is reserved to the compiler and the standard library (an underscore and a capital letter)";
  // The double underscore may sit anywhere, so Button__1 is refused as well as __x.
  if (name.find("__") != std::string_view::npos)
    return quoted + " is reserved to the compiler and the standard library (it holds a double underscore)";
  // IsFormatMacro catches the PRI and SCN family by its shape instead of listing each of its many
  // names.
  if (StandardMacros().count(name) || IsFormatMacro(name)) return quoted + " is a macro of the C++ standard library";
  if (PredefinedMacros().count(name)) return quoted + " is a macro compilers predefine in their default GNU dialect";
  // Every problem text above is non-empty, so an empty result is the only value that means the
  // name is usable.
  return {};
}

// count on a std::set is 0 or 1, so the comparison only turns it into a bool.
bool IsFormVirtual(std::string_view name) { return FormVirtuals().count(name) > 0; }

}  // namespace kelhead::formgen

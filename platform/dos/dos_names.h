// DOS 8.3 names: the characters DOS allows, the NAME~N.EXT aliases given to
// host names that are not 8.3, wildcard patterns and DOS-style name
// templates (COPY *.TXT *.BAK, REN *.OLD *.NEW).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// True for a character DOS accepts in a file name (ASCII only: host names
// are UTF-8, so bytes above 127 never make a plain DOS name).
bool is_dos_name_char(char c);

// Upper-cases a name typed at the DOS level and cuts its parts to 8 and 3
// characters as DOS does ("longfilename.text" -> "LONGFILE.TEX"). Returns
// "" when the name holds a character DOS refuses or more than one dot.
// Wildcards are kept when allow_wildcards is set.
enum class Wildcards { Refuse, Allow };
std::string normalize_dos_name(std::string_view name, Wildcards wildcards = Wildcards::Refuse);

// The DOS names of the entries of one host directory, in the order of
// host_names (which need not be sorted): plain upper-case names for the
// host names that are valid 8.3 (the first of names equal but for case, in
// byte order, keeps it), NAME~N.EXT for every other, numbered in byte order
// of the host names and unique in the directory.
std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names);
// The same for a directory's entries in place: each one's dos_name (empty
// before) from its host_name.
struct NamedEntry;
void assign_dos_names(std::vector<NamedEntry>& entries);
// The plain names alone ("" for a host name that needs an alias).
std::vector<std::string> plain_dos_names(const std::vector<std::string>& host_names);
void give_plain_names(std::vector<NamedEntry>& entries);
// NAME~N.EXT for a host name and a number, and the key its numbering goes by.
std::string numbered_alias(const std::string& host_name, int n);
std::string alias_key(const std::string& host_name);

// True for the names of DOS 3.30's devices (CON, PRN, AUX, NUL, CLOCK$,
// LPT1-LPT3, COM1-COM4), with or without an extension: no file or
// directory is made under one, and a host file that has one is listed
// under an alias.
bool is_device_name(std::string_view name);

// Splits "NAME.EXT" into its two parts (no dot: an empty extension).
void split_name(std::string_view name, std::string& base, std::string& ext);

// Expands a pattern into its 11-character form ("*.E?E" -> "????????E?E").
std::string pattern_fields(std::string_view pattern);
// True when a pattern has * or ?.
bool has_wildcards(std::string_view pattern);

// Applies a DOS name template to a name: "?" keeps the character of the
// name, "*" keeps the rest of the part, anything else replaces it
// ("*.BAK" on "REPORT.TXT" gives "REPORT.BAK").
std::string apply_template(std::string_view name, std::string_view templ);

// The same template applied to a host name that is not 8.3, as a command
// processor that knows long names applies it: the name's base and extension
// split at its last dot, "*" takes the whole rest of its part, "?" keeps
// the character at its place and anything else stands in its place.
// Nothing is cut to 8.3 and the case of both is kept ("*.bak" on
// "holiday photo.txt" gives "holiday photo.bak"). "" when the template
// leaves no base.
std::string apply_host_template(std::string_view host_name, std::string_view templ);
// True for a name a copy or a rename may give a host file: not empty, no
// "/" or NUL, no leading dot (which would hide it), no longer than a host
// name may be.
bool is_usable_host_name(std::string_view name);
// A name typed as a template or a new name, cut to 8.3 as
// normalize_dos_name cuts it but in the case it was typed in.
std::string cut_dos_name(std::string_view name, Wildcards wildcards = Wildcards::Refuse);

// Equal ignoring ASCII case.
bool equal_ignoring_case(std::string_view a, std::string_view b);
// The non-empty pieces of text between separators ("\\A\\B" split on backslashes gives A and B).
std::vector<std::string> split_nonempty(std::string_view text, char separator);
std::string to_upper(std::string_view text);

}  // namespace dos

#include "console/print_items.hpp"

#include <string>

#include "console/number_text.hpp"

namespace tv {

namespace {
void put_wrapped(TextSink& out, std::string_view s) {
  // A number or string that does not fit in the rest of the line starts a new line, as BASIC does.
  if (out.column() > 1 && out.column() - 1 + static_cast<int>(s.size()) > out.width()) out.newline();
  out.put(s);
}

void finish(TextSink& out, End end) {
  if (end == End::newline) {
    out.newline();
  } else if (end == End::comma) {
    const int next = ((out.column() - 1) / 14 + 1) * 14 + 1;
    if (next + 13 > out.width()) {
      out.newline();
    } else {
      out.put(std::string(static_cast<size_t>(next - out.column()), ' '));
    }
  }
}
}  // namespace

void print_items(TextSink& out, std::initializer_list<Item> items, End end) {
  for (const Item& item : items) {
    if (const auto* s = std::get_if<std::string_view>(&item)) {
      out.put(*s);
    } else if (const auto* v = std::get_if<float>(&item)) {
      NumberChars n = number_chars(*v);
      n.text[n.size++] = ' ';
      put_wrapped(out, n);
    } else if (const auto* t = std::get_if<Tab>(&item)) {
      int col = t->col < 1 ? 1 : t->col;
      if (col > out.width()) col = col % out.width();
      if (out.column() > col) out.newline();
      if (out.column() < col) out.put(std::string(static_cast<size_t>(col - out.column()), ' '));
    } else if (const auto* sp = std::get_if<Spc>(&item)) {
      if (sp->n > 0) out.put(std::string(static_cast<size_t>(sp->n), ' '));
    }
  }
  finish(out, end);
}

void print_using_items(TextSink& out, std::string_view picture, std::initializer_list<double> values,
                       End end) {
  // Pictures are short; a long one gets its room on the heap.
  char stack[512];
  std::string heap;
  char* buf = stack;
  if (format_using_room(picture) > sizeof stack) {
    heap.resize(format_using_room(picture));
    buf = heap.data();
  }
  for (double v : values) out.put(std::string_view(buf, format_using_to(buf, picture, v)));
  finish(out, end);
}

}  // namespace tv

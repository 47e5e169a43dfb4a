#include "shell/data_drive_choice.hpp"

#include "results/ask_output_path.hpp"
#include "console/half_block_frame.hpp"
#include "program/program.hpp"
#include "shell/settings_files.hpp"

namespace tv {

void data_drive_choice(Program& p) {
  Console& con = p.con;
  con.clear_screen();
  rule_line(con, 1);
  con.print_at(1, 13, 14, " Select TRACEVUE Data Drive Containing Time Series Files ");
  con.set_caps_lock(true);
  con.set_colour(7, 0);
  con.draw_box(7, 1, 17, 80, 32, 16, 16);
  draw_half_block_frame(con, 7, 17);

  ask_output_path(p, 0);
  write_data_drive_file(p.con.files(), p.store.data_drive);

  end_to_return_prompt(con);
  do read_command_key(con, p.keys);
  while (p.keys.enter_pressed || !p.keys.extended_key || p.keys.key_code != scan::end);
}

}  // namespace tv

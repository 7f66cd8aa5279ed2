// The first screens of a run: the title, the four help pages and the menu.
#pragma once

#include <string>

#include "console/keys.h"
#include "console/text_console.h"

void show_title_screen(TextConsole& con);
void show_help_page(TextConsole& con, int page);  // page 1..4
enum class MenuChoice { GAME, ANALYSIS_PROGRAM };

// Draws the menu and reads its line: a first field of "1" chooses the analysis
// program, anything else the game.
MenuChoice show_menu(TextConsole& con);

// The key that leaves the title for help page 1; an extended key is never Enter.
bool is_enter(const Key& key);
// The page shown after `key` on help page `page` (1..4); 0 is the menu.
int next_help_page(int page, const Key& key);

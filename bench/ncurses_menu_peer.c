/* The peer of the start-up benchmarks: the least an ncurses program does to show Quillmark's
 * first picture and wait for a key. It draws an 80 x 25 picture captured from tmux
 * (`capture-pane -p -e -N`: UTF-8 text with the SGR colour changes in it) and leaves on the
 * first key, so that its exec-to-picture time and its resident size at that moment are what
 * ncurses itself costs.
 *
 *   ncurses_menu_peer PICTURE
 */
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { Rows = 25, Columns = 80 };

/* The colours one SGR sequence of the capture leaves: tmux writes 30-37 and 90-97 for the
 * foreground, 40-47 for the background, 5 for blink and 0 to reset. */
struct Pen {
  int fg;
  int bg;
  int blink;
};

/* ANSI colour numbers (0-15) into the curses colour pair that draws them: one pair for every
 * foreground on every dark background, set up once. */
static short PairOf(struct Pen pen) {
  return (short)(1 + pen.bg * 16 + pen.fg);
}

static void InitPairs(void) {
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) init_pair((short)(1 + bg * 16 + fg), (short)fg, (short)bg);
}

static void ApplySgr(struct Pen* pen, const char* parameters) {
  char* end = NULL;
  for (const char* p = parameters;; p = end + 1) {
    const long n = strtol(p, &end, 10);
    if (n == 0)
      *pen = (struct Pen){7, 0, 0};
    else if (n == 5)
      pen->blink = 1;
    else if (n >= 30 && n <= 37)
      pen->fg = (int)n - 30;
    else if (n == 39)
      pen->fg = 7;
    else if (n >= 90 && n <= 97)
      pen->fg = (int)n - 90 + 8;
    else if (n >= 40 && n <= 47)
      pen->bg = (int)n - 40;
    else if (n == 49)
      pen->bg = 0;
    if (*end != ';') return;
  }
}

/* Draws one captured row: text and SGR sequences, every character one cell wide. */
static void DrawRow(int row, const char* line, struct Pen* pen) {
  mbstate_t state;
  memset(&state, 0, sizeof state);
  int column = 0;
  for (const char* p = line; *p != '\0' && *p != '\n' && column < Columns;) {
    if (*p == '\x1b' && p[1] == '[') {
      const char* final = p + 2 + strspn(p + 2, "0123456789;");
      if (*final == 'm') ApplySgr(pen, p + 2);
      p = final + 1;
      continue;
    }
    wchar_t wide[2] = {0, 0};
    const size_t length = mbrtowc(&wide[0], p, strlen(p), &state);
    if (length == (size_t)-1 || length == (size_t)-2 || length == 0) return;
    p += length;
    cchar_t cell;
    setcchar(&cell, wide, pen->blink ? A_BLINK : A_NORMAL, PairOf(*pen), NULL);
    mvadd_wch(row, column++, &cell);
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: ncurses_menu_peer PICTURE\n");
    return 2;
  }
  FILE* picture = fopen(argv[1], "r");
  if (picture == NULL) {
    perror(argv[1]);
    return 1;
  }
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  curs_set(0);
  start_color();
  InitPairs();
  struct Pen pen = {7, 0, 0};
  char line[4096];
  for (int row = 0; row < Rows && fgets(line, sizeof line, picture) != NULL; ++row)
    DrawRow(row, line, &pen);
  fclose(picture);
  refresh();
  getch();
  endwin();
  return 0;
}

/* The setup dialog's resource and control ids, shared by its template and its procedure.
   Plain C macros: the resource compiler reads this file too. */
#pragma once

#define SETUP_DIALOG 109
#define SETUP_OUTPUT_LIST 1012
#define SETUP_DEVICE_LIST 1010
#define SETUP_MIXER_LIST 1011
#define SETUP_MODE_LIST 1005

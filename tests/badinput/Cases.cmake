# Bad input that both builds meet alike: included by tests/badinput for the
# native runner and by tests/wine for the Windows runner under Wine, each
# case a test of its prefix (badinput.NAME, wine.badinput.NAME).

# Ships of the cases that change only the deck's block: a core, two payloads.
set(ships [=[BEGIN_FOCUS
  Ship Deck1
END_FOCUS
BEGIN_SHIPS
Hauler1:Hauler
END
Crate1:Crate
END
Tank1:Tank
END
]=])

# --- links the simulator makes at load ------------------------------------------
# A hand-written ATTACHED line naming a point of the deck that no PAYLOAD line
# makes: the simulator links saved vessels before the deck runs, and faults.
badinput(scenario.attached_to_a_point_not_there ARGS run case.scn EXIT 2
  CLASS "ClassName = Case\nBEGIN_ATTACHMENT\nP 0 0 0  0 0 1  0 1 0  UP\nEND_ATTACHMENT\n"
  SCENARIO "${ships}Deck1:Palvane\n  CORE_NAME Hauler1\n  PAYLOAD 0 Crate1\nEND\nC1:Case\n\
  ATTACHED 0:4,Deck1\nEND\nEND_SHIPS\n"
  STDERR "case.scn:16: ATTACHED names point 4 of Deck1, which has only point 0 for a child \
when the simulator links the saved vessels (before any module's clbkPostCreation): the simulator \
would crash loading this line")

# --- files the simulator reads otherwise than they say ------------------------
badinput(scenario.utf16_text ARGS run case.scn EXIT 2 SCENARIO "@UTF16@BEGIN_SHIPS\n"
  STDERR "case.scn:0: UTF-16 text (its byte-order mark): the simulator reads one byte a \
character; save the file as ANSI or UTF-8")
string(REPEAT "@SOH@" 12 twelve)
badinput(script.not_a_text_file ARGS run deck.scn --script case.txt EXIT 2
  SCRIPT "${twelve}0 hud show\n"
  STDERR "case.txt:0: not a text file: 12 of its first 23 bytes are control characters")
# with-a-nul.scn: line 4 is "NAVFREQ 0", a NUL, " 7".
badinput(scenario.line_with_a_nul ARGS run with-a-nul.scn
  OUTPUT "notice at=with-a-nul.scn:4 message=\"a NUL byte: the simulator reads this line only \
up to it\"")
badinput(scenario.vessel_block_outside_the_ships_section ARGS run case.scn
  SCENARIO "Deck1:Palvane\n  CORE_NAME Hauler1\nEND\n"
  OUTPUT "notice at=case.scn:1 message=\"Deck1:Palvane reads as a vessel block, but outside \
BEGIN_SHIPS ... END_SHIPS: the simulator makes no vessel of it\"")
# The deck's lines as the deck, the payload library and the simulator read
# them: a key none of them knows (dropped by a save), numbers read in part or
# not at all, a slot of leading zeros (decimal: slot 10).
string(CONCAT otherwise
  "notice at=case.scn:13 message=\"no one reads \\\\\"PAYLOADS 0 Crate1\\\\\": "
  "it is not a line of the deck, of the payload library or of the simulator, and a save drops "
  "it\"\n.*notice at=case.scn:14 message=\"the deck reads \\\\\"JETTISONSPEED 1,5\\\\\" as 1 and "
  "ignores \\\\\",5\\\\\"\"\n.*notice at=case.scn:15 message=\"the deck reads no number in "
  "\\\\\"JETTISONINTERVAL 3\\\\\": it keeps the value it has\"\n"
  ".*attach parent=Deck1 child=Tank1 point=VORREL10\n")
string(CONCAT misread "${ships}Deck1:Palvane\n  CORE_NAME Hauler1\n  PAYLOADS 0 Crate1\n"
  "  JETTISONSPEED 1,5\n  JETTISONINTERVAL 3\n  PAYLOAD 010 Tank1\nEND\nEND_SHIPS\n")
badinput(deck.lines_read_otherwise ARGS run case.scn --save out.scn WRITES out.scn
  SCENARIO "${misread}" OUTPUT "${otherwise}"
  SAVED out.scn "  JETTISONSPEED 1\n  JETTISONINT 5\n.*  PAYLOAD 10 Tank1\nEND\n")

# --- outputs that cannot take an input's place ---------------------------------
badinput(arguments.save_onto_a_class_file_in_another_case ARGS run deck.scn
  --save Config/Vessels/HAULER.cfg EXIT 2
  STDERR "command line:1: will not write Config/Vessels/HAULER.cfg: Windows takes it for the \
input file Config/Vessels/Hauler.cfg")
badinput(script.save_into_the_class_folder ARGS run deck.scn --script case.txt EXIT 2
  SCRIPT "0 save Config/Vessels/New.cfg\n"
  STDERR "case.txt:1: will not write into Config: the simulator reads its classes and modules \
there")
badinput(arguments.save_onto_a_read_only_file ARGS run deck.scn --save kept.scn EXIT 2
  READONLY kept.scn STDERR "command line:1: will not write over kept.scn: it is read-only")

# Names that Windows takes for a device, in any case and with any extension.
badinput(arguments.scenario_named_as_a_device ARGS run nul.scn EXIT 2
  STDERR "nul.scn:0: a Windows device name, not a scenario file")
badinput(arguments.save_named_as_a_device ARGS run deck.scn --save Con.txt EXIT 2
  STDERR "command line:1: will not write over Con.txt: a Windows device name, not a file")

# --- saves that load again ------------------------------------------------------
badinput(scenario.velocity_beyond_a_double ARGS run case.scn --until 2 --save out.scn EXIT 2
  SCENARIO "BEGIN_SHIPS\nA:Hauler\n  RPOS 0 0 0\n  RVEL 1e308 0 0\nEND\nEND_SHIPS\n"
  STDERR "case.scn:4: A at RVEL 1e+308 0 0 leaves the range of a double within the run (2 s): \
a save of it would not load")
# A payload hung from a deck at the end of a double's range lands beyond it.
badinput(scenario.payload_hung_beyond_a_double ARGS run case.scn --save out.scn EXIT 2
  SCENARIO "${ships}Deck1:Palvane\n  RPOS 1.7976931348623157e308 0 0\n\
  DEF_ATT_PARAMS 1e308 0 0 0 0 1 0 1 0\n  PAYLOAD 0 Crate1\nEND\nEND_SHIPS\n"
  STDERR "out.scn:0: the position or velocity of Crate1 is beyond a double's range: not saved, \
it would not load")
badinput(arguments.picture_that_fails_saves_nothing ARGS run deck.scn --script case.txt
  --save out.scn --hud-png out.png EXIT 2 SCRIPT "0 hud off\n"
  STDERR "out.png:0: no HUD was drawn or the picture cannot be written")

# --- scripts -------------------------------------------------------------------
# Numbers are decimal and within an int: no other id, no other item.
set(whole "must be a whole number in decimals, from -2147483648 to 2147483647")
badinput(script.item_index_beyond_an_int ARGS run deck.scn --script case.txt EXIT 2
  SCRIPT "0.1 dialog Deck1 select 1005 4294967297\n"
  STDERR "case.txt:1: an item index ${whole}, not \"4294967297\"")
badinput(script.control_id_in_hexadecimal ARGS run deck.scn --script case.txt EXIT 2
  SCRIPT "0.1 dialog Deck1 click 0x3EA\n"
  STDERR "case.txt:1: a control id ${whole}, not \"0x3EA\"")
# A file's control characters reach the terminal as escapes, never raw.
badinput(script.control_characters_in_a_verb ARGS run deck.scn --script case.txt EXIT 2
  SCRIPT "0 fly@ESC@[2J@SOH@\n" STDERR "case.txt:1: unknown verb fly\\x1b[2J\\x01")

# --- classes ---------------------------------------------------------------------
# A stock ship's class that the root does not have: the stand-in's own,
# beside the runner, with a notice; a class nowhere names where it looked.
badinput(class.only_among_the_stock_classes ARGS run case.scn --script case.txt
  SCENARIO "BEGIN_SHIPS\nC1:carina\n  RPOS 1 2 3\nEND\nEND_SHIPS\n" SCRIPT "0 vessel C1 show\n"
  OUTPUT "notice at=case.scn:2 message=\"class carina: no Config/Vessels/carina.cfg under \\. or \
beside palvane-sim; the stand-in's stock class file is taken \\(Stock/Config/Vessels/carina.cfg \
beside palvane-sim\\), not the simulator's own\"\n.*vessel C1 class=carina ")
badinput(class.nowhere ARGS run case.scn EXIT 2
  SCENARIO "BEGIN_SHIPS\nC1:Nowhere\nEND\nEND_SHIPS\n"
  STDERR "case.scn:2: unknown vessel class Nowhere (no Config/Vessels/Nowhere.cfg under ., \
beside palvane-sim or among its stock classes)")

# A payload of class Case on the deck of Hauler1.
set(on_deck "${ships}Case1:Case\nEND\nDeck1:Palvane\n  CORE_NAME Hauler1\n  PAYLOAD 0 Case1\n\
END\nEND_SHIPS\n")
set(hauler "vessel Hauler1 class=Hauler mass=")
badinput(class.carriage_returns_only ARGS run case.scn --script case.txt
  SCENARIO "${on_deck}" SCRIPT "0 vessel Case1 show\n0.1 vessel Hauler1 show\n"
  CLASS "ClassName = Case@CR@Size = 4@CR@Mass = 3000@CR@"
  OUTPUT "vessel Case1 class=Case mass=3000 [^\n]* size=4 .*${hauler}23000 ")
# A value no vessel has falls back as if the line were not there: the
# stand-in's Mass 1, Size 1 and CrossSections Size^2, Inertia from Size.
set(default "the simulator's default is taken")
set(unreal_at "notice at=Config/Vessels/Case.cfg")
set(unreal_why "not a finite number of 0 or more; ${default}")
string(CONCAT unreal
  "${unreal_at}:1 message=\"Mass = -5000: ${unreal_why}\"\n"
  ".*${unreal_at}:2 message=\"Size = inf: ${unreal_why}\"\n"
  ".*${unreal_at}:3 message=\"Inertia = 1 nan: ${unreal_why}\"\n"
  ".*${unreal_at}:4 message=\"CrossSections = 1e999 1 1: ${unreal_why}\"\n"
  ".*vessel Case1 class=Case mass=1 empty_mass=1 pmi=\\(2,2,1\\) cs=\\(1,1,1\\) "
  "[^\n]* size=1 .*${hauler}20001 ")
badinput(class.values_no_vessel_has ARGS run case.scn --script case.txt
  SCENARIO "${on_deck}" SCRIPT "0 vessel Case1 show\n0.1 vessel Hauler1 show\n"
  CLASS "Mass = -5000\nSize = inf\nInertia = 1 nan\nCrossSections = 1e999 1 1\n"
  OUTPUT "${unreal}")
badinput(class.key_given_twice ARGS run case.scn --script case.txt
  SCENARIO "${on_deck}" SCRIPT "0.1 vessel Hauler1 show\n"
  CLASS "Mass = 3000\nClassName = Case\nmass = 9000\n"
  OUTPUT "notice at=Config/Vessels/Case.cfg:3 message=\"mass again: the simulator reads the \
first \\(line 1\\), not this one\"\n.*${hauler}23000 ")


# --- the editor page ---------------------------------------------------------------
# "nan" typed into a field is refused as a number no vessel has, in every
# build: the MinGW runtime's atof would read it as 0.
badinput(editor.nan_in_the_fields ARGS run deck.scn --script case.txt --save out.scn
  WRITES out.scn
  SCRIPT "0 editor open Deck1\n0 editor set 1010 nan\n0 editor click 1001\n0 editor set 1025 nan\n\
0 editor click 1002\n0 editor show\n"
  OUTPUT "event beep type=4294967295\n.*event beep type=4294967295\n.*control 1010 text=\" 1.0\""
  SAVED out.scn "  JETTISONSPEED 1\n.*  DEF_ATT_PARAMS 0.000 0.000 0.000 0.00000 0.00000 1.00000 ")

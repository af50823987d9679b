# The scan of bots/ against a table of folders made in a scratch folder:
#   cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -P ScanCases.cmake
# Each case is folders (a trailing / marks an empty folder, a name without / a plain file,
# and name/file.ext a folder with that file; name/facts.txt=TEXT a facts file with TEXT, |
# between its lines), then the bots found, their unit functions, their facts as
# seat/alias/hunters/lineup, and the start of the fault, if any.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cmake/BotFolders.cmake)

set(failures 0)
function(check label entries want_names want_units want_facts want_error)
  set(dir ${WORK}/${label})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(entry IN LISTS entries)
    if(entry MATCHES "/$")
      file(MAKE_DIRECTORY ${dir}/${entry})
    elseif(entry MATCHES "^([^=]+)=(.*)$")
      string(REPLACE "|" "\n" text "${CMAKE_MATCH_2}")
      file(WRITE ${dir}/${CMAKE_MATCH_1} "${text}\n")
    else()
      file(WRITE ${dir}/${entry} "")
    endif()
  endforeach()
  arena_scan_bot_folders(${dir} SCAN)
  set(names "${SCAN_NAMES}")
  set(units "${SCAN_UNITS}")
  set(error "${SCAN_ERROR}")
  set(facts "")
  foreach(seat alias hunters lineup IN ZIP_LISTS SCAN_SEATS SCAN_ALIASES SCAN_HUNTERS SCAN_LINEUPS)
    list(APPEND facts "${seat}/${alias}/${hunters}/${lineup}")
  endforeach()
  string(FIND "${error}" "${want_error}" at)
  if(NOT names STREQUAL want_names OR NOT units STREQUAL want_units OR (want_error AND NOT at EQUAL 0)
     OR (NOT want_error AND error) OR (NOT want_error AND NOT facts STREQUAL want_facts))
    message(SEND_ERROR "${label}: found [${names}] [${units}] [${facts}] \"${error}\"; expected [${want_names}] [${want_units}] [${want_facts}] \"${want_error}\"")
  endif()
  file(REMOVE_RECURSE ${dir})
endfunction()

check(two "my-bot/MyBot.cpp;step_bot/Step.cpp;step_bot/CMakeLists.txt" "my-bot;step_bot" "InitUnitMyBot;InitUnitStepBot" "0/-/0/0;0/-/0/0" "")
check(parts "a-b_cd/x.cpp" "a-b_cd" "InitUnitABCd" "0/-/0/0" "")
check(plain-file "notes.txt;zentrax/Z.cpp" "zentrax" "InitUnitZentrax" "0/-/0/0" "")
check(digit-first "1bot/x.cpp" "" "" "" "bots/1bot: a bot folder's name starts with a letter")
check(space "my bot/x.cpp" "" "" "" "bots/my bot: a bot folder's name starts with a letter")
check(same-unit "my-bot/a.cpp;my_bot/b.cpp" "my-bot" "InitUnitMyBot" "" "bots/my_bot: another bot folder's unit function is also InitUnitMyBot()")
check(no-sources "bare/Header.h" "" "" "" "bots/bare: a bot folder holds its .cpp files")
check(empty-folder "empty/" "" "" "" "bots/empty: a bot folder holds its .cpp files")
check(facts "zen/z.cpp;zen/facts.txt=# rivals in 1, 3, 4|seat = 2;path/p.cpp;path/facts.txt=alias = bystry-vorn;gor/g.cpp;gor/facts.txt=hunters = yes|"
      "gor;path;zen" "InitUnitGor;InitUnitPath;InitUnitZen" "0/-/1/0;0/bystry-vorn/0/0;2/-/0/0" "")
check(bad-seat "zen/z.cpp;zen/facts.txt=seat = 5" "" "" "" "bots/zen/facts.txt: \"seat = 5\" is none of")
check(unknown-key "zen/z.cpp;zen/facts.txt=colour = green" "" "" "" "bots/zen/facts.txt: \"colour = green\" is none of")
check(alias-taken "one/a.cpp;one/facts.txt=alias = two;two/b.cpp" "one;two" "InitUnitOne;InitUnitTwo" "" "bots/two: the name two is another bot's alias")
# The default line-up: its places whatever the folders' order, the hunters last, no place
# twice, none left empty before a later one, and a bot that keeps one seat in that place.
check(lineup "c1/x.cpp;c1/facts.txt=lineup = 4;c2/x.cpp;c2/facts.txt=seat = 3|lineup = 3;c3/x.cpp;c3/facts.txt=lineup = 2;c4/x.cpp;c4/facts.txt=lineup = 1;free/x.cpp;hunt/x.cpp;hunt/facts.txt=hunters = yes|lineup = 5"
      "c1;c2;c3;c4;free;hunt" "InitUnitC1;InitUnitC2;InitUnitC3;InitUnitC4;InitUnitFree;InitUnitHunt" "0/-/0/4;3/-/0/3;0/-/0/2;0/-/0/1;0/-/0/0;0/-/1/5" "")
check(lineup-range "c/x.cpp;c/facts.txt=lineup = 6" "" "" "" "bots/c/facts.txt: \"lineup = 6\" is none of")
check(hunters-not-last "h/x.cpp;h/facts.txt=hunters = yes|lineup = 1" "" "" "" "bots/h/facts.txt: the hunters come last in the line-up")
check(contestant-last "c/x.cpp;c/facts.txt=lineup = 5" "" "" "" "bots/c/facts.txt: place 5 of the line-up is the hunters'")
check(seat-elsewhere "z/x.cpp;z/facts.txt=seat = 2|lineup = 3" "" "" "" "bots/z/facts.txt: it plays only from seat 2")
check(place-twice "a/x.cpp;a/facts.txt=lineup = 1;b/x.cpp;b/facts.txt=lineup = 1" "a" "InitUnitA" "" "bots/b/facts.txt: place 1 of the line-up is taken by bots/a")
check(place-empty "a/x.cpp;a/facts.txt=lineup = 1;b/x.cpp;b/facts.txt=lineup = 3" "a;b" "InitUnitA;InitUnitB" "" "bots/b/facts.txt: lineup = 3, but no bot takes place 2")

; Zarvo's installer for 64-bit Windows, built by makensis from the folder
; the zip holds (packaging/windows/CMakeLists.txt gives the defines):
;   VERSION, STAGE (that folder), FILES and UNFILES (its File and Delete
;   lines; FILES defines STAGED_KIB, the files' size), HELD (the checks
;   that the game's program and DLLs went), ICON (zarvo.ico),
;   OUTFILE.
; Run with the rights to, it installs for every user: into the 64-bit
; Program Files, with the Start-menu shortcut for all and the uninstall
; entry under HKLM. Run without them, or with /CurrentUser, it installs for
; this user alone: into %LOCALAPPDATA%\Programs\Zarvo, the entry under HKCU.
; /S installs silently; the uninstaller takes /S too.
; It writes only into a folder that is absent, empty or a Zarvo install (an
; uninstall entry of Zarvo names it): any other folder, typed, browsed to or
; given with /D=, gets \Zarvo added, so that no other program's file is
; overwritten and the uninstaller, which deletes the files it installed by
; name, deletes none of theirs. The uninstaller removes nothing while the
; game runs: it asks the player to close the game, or, silent, ends with
; status 2 and leaves the install as it was. (Started as the entry starts
; it, the uninstaller copies itself out of the folder and its first copy
; ends at once with 0; the copy's own status is seen when it is started
; in place, with _?=<folder>.)
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvo"
!define PUBLISHER "Zarvo developers"

Name "Zarvo ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel highest
ShowInstDetails show
InstallDir "$PROGRAMFILES64\Zarvo"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 ProductName "Zarvo"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 FileDescription "Zarvo ${VERSION} setup"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 LegalCopyright "Copyright 2026 The Zarvo developers"

Page directory "" "" DirectoryLeave
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var AllUsers  ; 1: for every user (HKLM, Program Files), 0: this user alone

; Chooses for whom: every user when the process may and /CurrentUser is not
; given. The registry is read and written in its 64-bit view.
!macro ChooseUsers un
Function ${un}ChooseUsers
  SetRegView 64
  StrCpy $AllUsers 0
  UserInfo::GetAccountType
  Pop $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${If} $0 == "Admin"
  ${AndIf} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd
!macroend
!insertmacro ChooseUsers ""
!insertmacro ChooseUsers "un."

; $R0: 1 when $INSTDIR may take Zarvo's files: it is absent or empty, or an
; uninstall entry of Zarvo (this user's or every user's) names it.
Function FolderTakesZarvo
  StrCpy $R0 0
  ; a folder typed with a backslash at its end is the same folder
  StrCpy $R1 $INSTDIR 1 -1
  ${If} $R1 == "\"
    StrCpy $INSTDIR $INSTDIR -1
  ${EndIf}
  ${DirState} "$INSTDIR" $R1
  ${If} $R1 != 1
    StrCpy $R0 1
    Return
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R1 == $INSTDIR
    ${OrIf} $R2 == $INSTDIR
      StrCpy $R0 1
    ${EndIf}
  ${EndIf}
FunctionEnd

; Leaves $INSTDIR at a folder that may take Zarvo's files: the one chosen,
; or Zarvo inside it when it holds other files. $R0: 0 when neither may.
Function ChooseFolder
  Call FolderTakesZarvo
  ${If} $R0 == 0
    StrCpy $INSTDIR "$INSTDIR\Zarvo"
    Call FolderTakesZarvo
  ${EndIf}
FunctionEnd

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Zarvo needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  Call ChooseUsers
  ; /D= sets the folder before this runs; without it, the one for whom
  ${If} $AllUsers == 0
  ${AndIf} $INSTDIR == "$PROGRAMFILES64\Zarvo"
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Zarvo"
  ${EndIf}
  Call ChooseFolder
  ${If} $R0 == 0
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR holds another program's files. Choose an empty folder for Zarvo." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; A folder typed on the page is checked as one given with /D=; when Zarvo
; goes inside it, the page shows that folder before anything is written.
Function DirectoryLeave
  StrCpy $R3 $INSTDIR
  Call ChooseFolder
  ${If} $R0 == 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "$INSTDIR holds another program's files. Choose an empty folder for Zarvo."
    StrCpy $INSTDIR $R3
    Abort
  ${EndIf}
  ${If} $INSTDIR != $R3
    FindWindow $R1 "#32770" "" $HWNDPARENT
    GetDlgItem $R1 $R1 1019
    SendMessage $R1 ${WM_SETTEXT} 0 "STR:$INSTDIR"
    Abort
  ${EndIf}
FunctionEnd

!macro WriteUninstallEntry root
  WriteRegStr ${root} "${UNINSTALL_KEY}" "DisplayName" "Zarvo"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zarvo.exe,0"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr ${root} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" $0'
  WriteRegStr ${root} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S $0'
  WriteRegDWORD ${root} "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD ${root} "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD ${root} "${UNINSTALL_KEY}" "EstimatedSize" $1
!macroend

Section "Zarvo"
  SetOverwrite on
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Zarvo.lnk" "$INSTDIR\zarvo.exe" "" "$INSTDIR\zarvo.exe" 0 SW_SHOWNORMAL "" "Zarvo, a twisting cube puzzle"

  ; The size Windows' list shows, in KiB: the files' as counted when they
  ; were laid out (STAGED_KIB, from files.nsh) and the uninstaller's.
  FileOpen $2 "$INSTDIR\uninstall.exe" r
  FileSeek $2 0 END $1
  FileClose $2
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  IntOp $1 $1 + ${STAGED_KIB}
  ${If} $AllUsers == 1
    StrCpy $0 "/AllUsers"
    !insertmacro WriteUninstallEntry HKLM
  ${Else}
    StrCpy $0 "/CurrentUser"
    !insertmacro WriteUninstallEntry HKCU
  ${EndIf}
SectionEnd

Function un.onInit
  Call un.ChooseUsers
  ; The kind of install is the entry's that names this folder, whoever
  ; starts the uninstaller and however; without one, /AllUsers says it.
  StrCpy $1 $INSTDIR 1 -1
  ${If} $1 == "\"
    StrCpy $INSTDIR $INSTDIR -1
  ${EndIf}
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} $1 == $INSTDIR
    StrCpy $AllUsers 0
  ${ElseIf} $2 != ""
  ${AndIf} $2 == $INSTDIR
    StrCpy $AllUsers 1
  ${Else}
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/AllUsers" $2
    ${IfNot} ${Errors}
      StrCpy $AllUsers 1
    ${EndIf}
  ${EndIf}
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; $R0 becomes 1 when the file is still there after its Delete: a program
; runs from it (Windows deletes no running program or loaded DLL).
!macro ZarvoHeld path
  ${If} ${FileExists} "${path}"
    StrCpy $R0 1
  ${EndIf}
!macroend

Section "Uninstall"
  ; Nothing goes while the game runs: its program and DLLs could not be
  ; deleted, and an entry gone with them left would leave nothing to
  ; uninstall them with. The program goes first: while it cannot, the
  ; game runs and nothing else has been touched.
  program:
  Delete "$INSTDIR\zarvo.exe"
  ${If} ${FileExists} "$INSTDIR\zarvo.exe"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Zarvo is running. Close the game, then choose Retry." /SD IDCANCEL IDRETRY program
    DetailPrint "Zarvo is running: nothing was removed."
    SetErrorLevel 2
    Quit
  ${EndIf}
  !include "${UNFILES}"
  ; A DLL another program holds stays: then so do the uninstaller and the
  ; entry, to remove it later.
  StrCpy $R0 0
  !include "${HELD}"
  ${If} $R0 == 1
    MessageBox MB_OK|MB_ICONEXCLAMATION "Some of Zarvo's files are in use and stay in $INSTDIR. Uninstall again once they are free." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Zarvo.lnk"
  ${If} $AllUsers == 1
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${Else}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd

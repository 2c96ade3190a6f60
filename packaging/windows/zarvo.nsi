; Zarvo's installer for 64-bit Windows, built by makensis from the folder
; the zip holds (packaging/windows/CMakeLists.txt gives the defines):
;   VERSION, STAGE (that folder), FILES and UNFILES (its File and Delete
;   lines), ICON (zarvo.ico), OUTFILE.
; Run with the rights to, it installs for every user: into the 64-bit
; Program Files, with the Start-menu shortcut for all and the uninstall
; entry under HKLM. Run without them, or with /CurrentUser, it installs for
; this user alone: into %LOCALAPPDATA%\Programs\Zarvo, the entry under HKCU.
; /S installs silently; the uninstaller takes /S too.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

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

Page directory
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

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Zarvo needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  Call ChooseUsers
  ${If} $AllUsers == 0
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Zarvo"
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

  ; The size Windows' list shows, in KiB, of what is now in the folder.
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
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
  ; The entry says which kind of install this was.
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/AllUsers" $2
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Zarvo.lnk"
  ${If} $AllUsers == 1
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${Else}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd

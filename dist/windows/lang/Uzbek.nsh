;Language: Uzbek, Latin script (1091). Our own translation, in the application's spelling.

!insertmacro LANGFILE "Uzbek" = "O'zbekcha" =

!ifdef MUI_WELCOMEPAGE
  ${LangFileString} MUI_TEXT_WELCOME_INFO_TITLE "$(^NameDA) o'rnatish dasturiga xush kelibsiz"
  ${LangFileString} MUI_TEXT_WELCOME_INFO_TEXT "Bu dastur kompyuteringizga $(^NameDA) ilovasini o'rnatadi.$\r$\n$\r$\n$_CLICK"
!endif

!ifdef MUI_UNWELCOMEPAGE
  ${LangFileString} MUI_UNTEXT_WELCOME_INFO_TITLE "$(^NameDA) o'chirish dasturiga xush kelibsiz"
  ${LangFileString} MUI_UNTEXT_WELCOME_INFO_TEXT "Bu dastur $(^NameDA) ilovasini kompyuteringizdan o'chiradi.$\r$\n$\r$\n$_CLICK"
!endif

!ifdef MUI_LICENSEPAGE
  ${LangFileString} MUI_TEXT_LICENSE_TITLE "Litsenziya shartnomasi"
  ${LangFileString} MUI_TEXT_LICENSE_SUBTITLE "$(^NameDA) ilovasini o'rnatishdan oldin litsenziya shartlari bilan tanishib chiqing."
  ${LangFileString} MUI_INNERTEXT_LICENSE_BOTTOM "Shartnoma shartlarini qabul qilsangiz, davom etish uchun «Roziman» tugmasini bosing. $(^NameDA) ilovasini o'rnatish uchun shartnomani qabul qilish kerak."
  ${LangFileString} MUI_INNERTEXT_LICENSE_BOTTOM_CHECKBOX "Shartnoma shartlarini qabul qilsangiz, quyidagi katakchaga belgi qo'ying. $(^NameDA) ilovasini o'rnatish uchun shartnomani qabul qilish kerak. $_CLICK"
  ${LangFileString} MUI_INNERTEXT_LICENSE_BOTTOM_RADIOBUTTONS "Shartnoma shartlarini qabul qilsangiz, quyidagi birinchi variantni tanlang. $(^NameDA) ilovasini o'rnatish uchun shartnomani qabul qilish kerak. $_CLICK"
!endif

!ifdef MUI_LICENSEPAGE | MUI_UNLICENSEPAGE
  ${LangFileString} MUI_INNERTEXT_LICENSE_TOP "Shartnomaning davomini ko'rish uchun Page Down tugmasini bosing."
!endif

!ifdef MUI_DIRECTORYPAGE
  ${LangFileString} MUI_TEXT_DIRECTORY_TITLE "O'rnatish joyini tanlang"
  ${LangFileString} MUI_TEXT_DIRECTORY_SUBTITLE "$(^NameDA) o'rnatiladigan papkani tanlang."
!endif

!ifdef MUI_INSTFILESPAGE
  ${LangFileString} MUI_TEXT_INSTALLING_TITLE "O'rnatilmoqda"
  ${LangFileString} MUI_TEXT_INSTALLING_SUBTITLE "$(^NameDA) o'rnatilmoqda, biroz kuting."
  ${LangFileString} MUI_TEXT_FINISH_TITLE "O'rnatish tugallandi"
  ${LangFileString} MUI_TEXT_FINISH_SUBTITLE "O'rnatish muvaffaqiyatli yakunlandi."
  ${LangFileString} MUI_TEXT_ABORT_TITLE "O'rnatish to'xtatildi"
  ${LangFileString} MUI_TEXT_ABORT_SUBTITLE "O'rnatish oxiriga yetmadi."
!endif

!ifdef MUI_UNINSTFILESPAGE
  ${LangFileString} MUI_UNTEXT_UNINSTALLING_TITLE "O'chirilmoqda"
  ${LangFileString} MUI_UNTEXT_UNINSTALLING_SUBTITLE "$(^NameDA) o'chirilmoqda, biroz kuting."
  ${LangFileString} MUI_UNTEXT_FINISH_TITLE "O'chirish tugallandi"
  ${LangFileString} MUI_UNTEXT_FINISH_SUBTITLE "O'chirish muvaffaqiyatli yakunlandi."
  ${LangFileString} MUI_UNTEXT_ABORT_TITLE "O'chirish to'xtatildi"
  ${LangFileString} MUI_UNTEXT_ABORT_SUBTITLE "O'chirish oxiriga yetmadi."
!endif

!ifdef MUI_FINISHPAGE
  ${LangFileString} MUI_TEXT_FINISH_INFO_TITLE "$(^NameDA) o'rnatildi"
  ${LangFileString} MUI_TEXT_FINISH_INFO_TEXT "$(^NameDA) kompyuteringizga o'rnatildi.$\r$\n$\r$\nO'rnatish dasturini yopish uchun «Tayyor» tugmasini bosing."
  ${LangFileString} MUI_TEXT_FINISH_INFO_REBOOT "$(^NameDA) o'rnatilishini yakunlash uchun kompyuterni qayta ishga tushirish kerak. Hozir qayta ishga tushirilsinmi?"
!endif

!ifdef MUI_UNFINISHPAGE
  ${LangFileString} MUI_UNTEXT_FINISH_INFO_TITLE "$(^NameDA) o'chirildi"
  ${LangFileString} MUI_UNTEXT_FINISH_INFO_TEXT "$(^NameDA) kompyuteringizdan o'chirildi.$\r$\n$\r$\nDasturni yopish uchun «Tayyor» tugmasini bosing."
  ${LangFileString} MUI_UNTEXT_FINISH_INFO_REBOOT "$(^NameDA) o'chirilishini yakunlash uchun kompyuterni qayta ishga tushirish kerak. Hozir qayta ishga tushirilsinmi?"
!endif

!ifdef MUI_FINISHPAGE | MUI_UNFINISHPAGE
  ${LangFileString} MUI_TEXT_FINISH_REBOOTNOW "Hozir qayta ishga tushirish"
  ${LangFileString} MUI_TEXT_FINISH_REBOOTLATER "Keyinroq o'zim qayta ishga tushiraman"
  ${LangFileString} MUI_TEXT_FINISH_RUN "$(^NameDA) ilovasini &ishga tushirish"
  ${LangFileString} MUI_TEXT_FINISH_SHOWREADME "&Qo'shimcha ma'lumotni ko'rsatish"
  ${LangFileString} MUI_BUTTONTEXT_FINISH "&Tayyor"
!endif

!ifdef MUI_UNCONFIRMPAGE
  ${LangFileString} MUI_UNTEXT_CONFIRM_TITLE "$(^NameDA) ilovasini o'chirish"
  ${LangFileString} MUI_UNTEXT_CONFIRM_SUBTITLE "$(^NameDA) ilovasini kompyuterdan o'chirish."
!endif

!ifdef MUI_ABORTWARNING
  ${LangFileString} MUI_TEXT_ABORTWARNING "$(^Name) o'rnatish dasturidan chiqmoqchimisiz?"
!endif

!ifdef MUI_UNABORTWARNING
  ${LangFileString} MUI_UNTEXT_ABORTWARNING "$(^Name) o'chirish dasturidan chiqmoqchimisiz?"
!endif

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ArmyWindow</name>
    <message>
        <source>Армия</source>
        <translation>Army</translation>
    </message>
    <message>
        <source>Пушка: сила в секунду</source>
        <translation>Gun: power per second</translation>
    </message>
    <message>
        <source>МДж/с</source>
        <translation>MJ/s</translation>
    </message>
    <message>
        <source>Ракетница: сила в секунду</source>
        <translation>Rocket launcher: power per second</translation>
    </message>
    <message>
        <source>Оружие: сила в секунду</source>
        <translation>Weapons: power per second</translation>
    </message>
    <message>
        <source>Скорость на секунду постройки</source>
        <translation>Speed per second of build</translation>
    </message>
    <message>
        <source>м/с²</source>
        <translation>m/s²</translation>
    </message>
    <message>
        <source>Грузоподъёмность на секунду постройки</source>
        <translation>Payload per second of build</translation>
    </message>
    <message>
        <source>т/с</source>
        <translation>t/s</translation>
    </message>
    <message>
        <source>Сила в секунду на секунду постройки</source>
        <translation>Power per second per second of build</translation>
    </message>
    <message>
        <source>МДж/с²</source>
        <translation>MJ/s²</translation>
    </message>
    <message>
        <source>Скорость на тонну</source>
        <translation>Speed per tonne</translation>
    </message>
    <message>
        <source>м/с/т</source>
        <translation>m/s/t</translation>
    </message>
    <message>
        <source>Грузоподъёмность на тонну</source>
        <translation>Payload per tonne</translation>
    </message>
    <message>
        <source>т/т</source>
        <translation>t/t</translation>
    </message>
    <message>
        <source>Сила в секунду на тонну</source>
        <translation>Power per second per tonne</translation>
    </message>
    <message>
        <source>МДж/с/т</source>
        <translation>MJ/s/t</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Изменений</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>Замечания</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>по world.ini: %1
с коэффициентами окна: %2</source>
        <translation>under world.ini: %1
with the window&apos;s coefficients: %2</translation>
    </message>
    <message>
        <source>Папка проектов</source>
        <translation>Folder of designs</translation>
    </message>
    <message>
        <source>Экспорт в CSV</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>все</source>
        <translation>all</translation>
    </message>
    <message>
        <source>Не удалось записать %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>Проектов: %1, изменилось: %2, с замечаниями: %3</source>
        <translation>Designs: %1, changed: %2, with remarks: %3</translation>
    </message>
    <message>
        <source>Папка…</source>
        <translation>Folder…</translation>
    </message>
    <message>
        <source>Тип кузова:</source>
        <translation>Body type:</translation>
    </message>
    <message>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Копировать как таблицу</source>
        <translation>Copy as table</translation>
    </message>
    <message>
        <source>Экспорт в CSV…</source>
        <translation>Export to CSV…</translation>
    </message>
    <message>
        <source>Армия: не удалось пересчитать: %1</source>
        <translation>Army: could not recompute: %1</translation>
    </message>
    <message>
        <source>Требования</source>
        <translation>Requirements</translation>
    </message>
    <message>
        <source>только нарушенные</source>
        <translation>broken only</translation>
    </message>
    <message>
        <source>нет значения</source>
        <translation>no value</translation>
    </message>
    <message>
        <source>✗ %1 из %2</source>
        <translation>✗ %1 of %2</translation>
    </message>
    <message>
        <source>Раздел</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>Ключ</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Вниз: держится / ломается</source>
        <translation>Down: holds / breaks</translation>
    </message>
    <message>
        <source>Ломается внизу</source>
        <translation>Breaks below</translation>
    </message>
    <message>
        <source>Вверх: держится / ломается</source>
        <translation>Up: holds / breaks</translation>
    </message>
    <message>
        <source>Ломается вверху</source>
        <translation>Breaks above</translation>
    </message>
    <message>
        <source>Чувствительность (±1 %)</source>
        <translation>Sensitivity (±1 %)</translation>
    </message>
    <message>
        <source>не трогает ни одного проекта</source>
        <translation>touches no design</translation>
    </message>
    <message>
        <source>последнее, что держится: %1
первое, что ломает: %2</source>
        <translation>last value that holds: %1
first value that breaks: %2</translation>
    </message>
    <message>
        <source>Запас: не удалось найти: %1</source>
        <translation>Margins: could not be found: %1</translation>
    </message>
    <message>
        <source>Запас считается…</source>
        <translation>Computing the margins…</translation>
    </message>
    <message>
        <source>Проектов с требованиями: %1, повторов: %2</source>
        <translation>Designs with requirements: %1, replays: %2</translation>
    </message>
    <message>
        <source>Проекты</source>
        <translation>Designs</translation>
    </message>
    <message>
        <source>Запас</source>
        <translation>Margins</translation>
    </message>
    <message>
        <source>за порогом кривой стоимости (±%1 %)</source>
        <translation>beyond the threshold of the cost curve (±%1 %)</translation>
    </message>
    <message>
        <source>Отклонение от кривой</source>
        <translation>Deviation from curve</translation>
    </message>
    <message>
        <source>Экспорт в Excel</source>
        <translation>Export to Excel</translation>
    </message>
    <message>
        <source>Книги Excel (*.xlsx)</source>
        <translation>Excel workbooks (*.xlsx)</translation>
    </message>
    <message>
        <source>Кривая стоимости</source>
        <translation>Cost curve</translation>
    </message>
    <message>
        <source>Экспорт в Excel (.xlsx)…</source>
        <translation>Export to Excel (.xlsx)…</translation>
    </message>
    <message>
        <source>Кривая</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>За порогом</source>
        <translation>Beyond threshold</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>Сохранить как изображение</source>
        <translation>Save as image</translation>
    </message>
    <message>
        <source>%1   (проектов в подборе: %2, за порогом: %3)</source>
        <translation>%1   (designs in the fit: %2, beyond the threshold: %3)</translation>
    </message>
    <message>
        <source>График не построить: %1</source>
        <translation>The chart can&apos;t be drawn: %1</translation>
    </message>
    <message>
        <source>Не удалось записать изображение в %1.</source>
        <translation>Could not write the image to %1.</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Кривая:</source>
        <translation>Curve:</translation>
    </message>
    <message>
        <source>через начало координат</source>
        <translation>through the origin</translation>
    </message>
    <message>
        <source>прямая</source>
        <translation>line</translation>
    </message>
    <message>
        <source>степенная</source>
        <translation>power law</translation>
    </message>
    <message>
        <source>Порог:</source>
        <translation>Threshold:</translation>
    </message>
    <message>
        <source>Сохранить как изображение…</source>
        <translation>Save as image…</translation>
    </message>
    <message>
        <source>Прокрутить влево</source>
        <translation>Scroll left</translation>
    </message>
    <message>
        <source>Прокрутить вправо</source>
        <translation>Scroll right</translation>
    </message>
    <message>
        <source>Не удалось записать изображение в %1: %2</source>
        <translation>Could not write the image to %1: %2</translation>
    </message>
    <message>
        <source>Вниз: проверено</source>
        <translation>Down: proven</translation>
    </message>
    <message>
        <source>Вверх: проверено</source>
        <translation>Up: proven</translation>
    </message>
    <message>
        <source>Значение → починка</source>
        <translation>Value → mend</translation>
    </message>
    <message>
        <source>Изменение</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Что даёт</source>
        <translation>What it does</translation>
    </message>
    <message>
        <source>Каждое значение сетки ближе этого повторено или доказано неизменным; дальше граница ищется шагами и может быть пропущена.</source>
        <translation>Every grid value nearer than this was replayed or proven unchanged; beyond, the boundary is searched by steps and can be missed.</translation>
    </message>
    <message>
        <source>Нарушено при нынешних коэффициентах (запас ниже — по требованиям, которые держатся сейчас):</source>
        <translation>Broken under the coefficients of now (the margins below are those of the requirements that hold now):</translation>
    </message>
    <message>
        <source>  %1: %2 (сейчас %3)</source>
        <translation>  %1: %2 (now %3)</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Ввести %1 в поле %2 окна проекта</source>
        <translation>Type %1 into the field %2 of the design window</translation>
    </message>
    <message>
        <source>Применить: %1</source>
        <translation>Apply: %1</translation>
    </message>
    <message>
        <source>Проектов: %1, показано: %2, изменилось: %3, с замечаниями: %4</source>
        <translation>Designs: %1, shown: %2, changed: %3, with remarks: %4</translation>
    </message>
    <message>
        <source>Кривая: %1, порог: %2 %</source>
        <translation>Curve: %1, threshold: %2 %</translation>
    </message>
    <message>
        <source>Кривой нет: %1.</source>
        <translation>No curve: %1.</translation>
    </message>
</context>
<context>
    <name>BodyType</name>
    <message>
        <source>Колесный</source>
        <translation>Wheeled</translation>
    </message>
    <message>
        <source>Шагающий 2-х ногий</source>
        <translation>Two-legged walker</translation>
    </message>
    <message>
        <source>Шагающий 4-х ногий</source>
        <translation>Four-legged walker</translation>
    </message>
    <message>
        <source>Шагающий 6-х ногий</source>
        <translation>Six-legged walker</translation>
    </message>
    <message>
        <source>Траковый</source>
        <translation>Tracked</translation>
    </message>
    <message>
        <source>Ховер</source>
        <translation>Hover</translation>
    </message>
    <message>
        <source>Геликоптер</source>
        <translation>Helicopter</translation>
    </message>
</context>
<context>
    <name>ChartsWindow</name>
    <message>
        <source>Графики</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Скорость и грузоподъёмность</source>
        <translation>Speed and payload capacity</translation>
    </message>
    <message>
        <source>Положение ползунка «Скорость / грузопод.»</source>
        <translation>Position of the “Speed / payload” slider</translation>
    </message>
    <message>
        <source>Корпус</source>
        <translation>Hull</translation>
    </message>
    <message>
        <source>Масса корпуса, т</source>
        <translation>Hull mass, t</translation>
    </message>
    <message>
        <source>Сохранить как изображение…</source>
        <translation>Save as image…</translation>
    </message>
    <message>
        <source>м/с</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>т</source>
        <translation>t</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Грузоподъёмность</source>
        <translation>Payload capacity</translation>
    </message>
    <message>
        <source>Предел скорости</source>
        <translation>Speed cap</translation>
    </message>
    <message>
        <source>Сейчас</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>Энергия, МДж/с</source>
        <translation>Energy, MJ/s</translation>
    </message>
    <message>
        <source>Производство</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Потребление</source>
        <translation>Consumption</translation>
    </message>
    <message>
        <source>Баланс</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>%1: %2 МДж/с</source>
        <translation>%1: %2 MJ/s</translation>
    </message>
    <message>
        <source>Не рассчитано положений: %1 из %2 (%3)</source>
        <translation>Positions not computed: %1 of %2 (%3)</translation>
    </message>
    <message>
        <source>Груз</source>
        <translation>Cargo</translation>
    </message>
    <message>
        <source>Реактор</source>
        <translation>Reactor</translation>
    </message>
    <message>
        <source>Радар</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>Кузов</source>
        <translation>Cargo body</translation>
    </message>
    <message>
        <source>Добывалка</source>
        <translation>Mining device</translation>
    </message>
    <message>
        <source>Генератор ЗП</source>
        <translation>Shield generator</translation>
    </message>
    <message>
        <source>Пушка</source>
        <translation>Gun</translation>
    </message>
    <message>
        <source>Ракетница</source>
        <translation>Rocket launcher</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>Сохранить как изображение</source>
        <translation>Save as image</translation>
    </message>
    <message>
        <source>Положение ползунка: %1</source>
        <translation>Slider position: %1</translation>
    </message>
    <message>
        <source>Предел скорости вернул ползунок на %1</source>
        <translation>The speed cap moved the slider back to %1</translation>
    </message>
    <message>
        <source>Масса корпуса: %1 т</source>
        <translation>Hull mass: %1 t</translation>
    </message>
    <message>
        <source>Предел скорости вернул ползунок «Скорость / грузопод.» на %1</source>
        <translation>The speed cap moved the “Speed / payload” slider back to %1</translation>
    </message>
    <message>
        <source>Скорость: %1 м/с</source>
        <translation>Speed: %1 m/s</translation>
    </message>
    <message>
        <source>Грузоподъёмность: %1 т</source>
        <translation>Payload capacity: %1 t</translation>
    </message>
    <message>
        <source>Предел скорости: %1 м/с</source>
        <translation>Speed cap: %1 m/s</translation>
    </message>
    <message>
        <source>Не удалось записать изображение в %1: %2</source>
        <translation>Could not write the image to %1: %2</translation>
    </message>
</context>
<context>
    <name>CompareWindow</name>
    <message>
        <source>Проект для сравнения</source>
        <translation>Design to compare</translation>
    </message>
    <message>
        <source>A: состояние в %1</source>
        <translation>A: state at %1</translation>
    </message>
    <message>
        <source>A: файл %1</source>
        <translation>A: file %1</translation>
    </message>
    <message>
        <source>A: начальное состояние</source>
        <translation>A: start-up state</translation>
    </message>
    <message>
        <source>Сравнение</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Запомнить как A</source>
        <translation>Keep as A</translation>
    </message>
    <message>
        <source>текущее состояние</source>
        <translation>current state</translation>
    </message>
    <message>
        <source>из файла проекта…</source>
        <translation>from a design file…</translation>
    </message>
    <message>
        <source>Копировать как таблицу</source>
        <translation>Copy as table</translation>
    </message>
</context>
<context>
    <name>CostCurve</name>
    <message>
        <source>меньше двух проектов с числами в обоих столбцах</source>
        <translation>fewer than two designs have numbers in both columns</translation>
    </message>
    <message>
        <source>все проекты стоят в одном X</source>
        <translation>every design stands at the same X</translation>
    </message>
    <message>
        <source>её коэффициенты вне диапазона чисел</source>
        <translation>its coefficients are beyond the range of numbers</translation>
    </message>
    <message>
        <source>степенная кривая не имеет значения при X 0 и ниже</source>
        <translation>a power law has no value at X 0 or below</translation>
    </message>
    <message>
        <source>значение кривой здесь вне диапазона чисел</source>
        <translation>the curve&apos;s value here leaves the range of the numbers</translation>
    </message>
    <message>
        <source>кривая здесь проходит через 0</source>
        <translation>the curve passes through 0 here</translation>
    </message>
    <message>
        <source>отклонение вне диапазона чисел</source>
        <translation>the deviation leaves the range of the numbers</translation>
    </message>
    <message>
        <source>все Y подбора одинаковы</source>
        <translation>every Y of the fit is the same</translation>
    </message>
    <message>
        <source>суммы квадратов вне диапазона чисел</source>
        <translation>the sums of squares leave the range of the numbers</translation>
    </message>
</context>
<context>
    <name>Design</name>
    <message>
        <source>%1: в окне %2, в world.ini %3</source>
        <translation>%1: %2 in the window, %3 in world.ini</translation>
    </message>
    <message>
        <source>красный</source>
        <translation>red</translation>
    </message>
    <message>
        <source>зелёный</source>
        <translation>green</translation>
    </message>
    <message>
        <source>цвета окна</source>
        <translation>the window colour</translation>
    </message>
    <message>
        <source>%1: в окне %2, при открытии %3</source>
        <translation>%1: %2 in the window, %3 when opened</translation>
    </message>
    <message>
        <source>Тип кузова</source>
        <translation>Body type</translation>
    </message>
    <message>
        <source>Максимальная скорость в км/ч</source>
        <translation>Maximum speed in km/h</translation>
    </message>
    <message>
        <source>%1: пределы в окне от %2 до %3, при открытии от %4 до %5</source>
        <translation>%1: range %2 to %3 in the window, %4 to %5 when opened</translation>
    </message>
    <message>
        <source>Цвет поля «Всего: энергия»</source>
        <translation>Colour of the “Total: energy” field</translation>
    </message>
    <message>
        <source>коэффициенты мира в окне отличаются от world.ini, а проект их не хранит и откроется с коэффициентами из файла (%1)</source>
        <translation>the world coefficients in the window differ from world.ini; the design does not keep them and opens with those of the file (%1)</translation>
    </message>
    <message>
        <source>Максимальная скорость</source>
        <translation>Maximum speed</translation>
    </message>
    <message>
        <source>м/с</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>Коэф. уменьшения макс. скорости</source>
        <translation>Max. speed reduction coeff.</translation>
    </message>
    <message>
        <source>ползунок «Корпус»</source>
        <translation>“Hull” slider</translation>
    </message>
    <message>
        <source>Корпус: вес</source>
        <translation>Hull: mass</translation>
    </message>
    <message>
        <source>т</source>
        <translation>t</translation>
    </message>
    <message>
        <source>Корпус: коэфф. энергии</source>
        <translation>Hull: energy coeff.</translation>
    </message>
    <message>
        <source>Корпус: энергия</source>
        <translation>Hull: energy</translation>
    </message>
    <message>
        <source>МДж/с</source>
        <translation>MJ/s</translation>
    </message>
    <message>
        <source>ползунок «Скорость / грузопод.»</source>
        <translation>“Speed / payload” slider</translation>
    </message>
    <message>
        <source>Коэфф. скорости</source>
        <translation>Speed coeff.</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>На груз: энергия</source>
        <translation>For cargo: energy</translation>
    </message>
    <message>
        <source>Коэфф. грузоподъёмности</source>
        <translation>Payload coeff.</translation>
    </message>
    <message>
        <source>Грузоподъёмность</source>
        <translation>Payload capacity</translation>
    </message>
    <message>
        <source>ползунок «Реактор»</source>
        <translation>“Reactor” slider</translation>
    </message>
    <message>
        <source>Реактор: вес</source>
        <translation>Reactor: mass</translation>
    </message>
    <message>
        <source>Реактор: коэфф. энергии</source>
        <translation>Reactor: energy coeff.</translation>
    </message>
    <message>
        <source>Реактор: энергия</source>
        <translation>Reactor: energy</translation>
    </message>
    <message>
        <source>ползунок «Аккумулятор»</source>
        <translation>“Accumulator” slider</translation>
    </message>
    <message>
        <source>Аккумулятор: вес</source>
        <translation>Accumulator: mass</translation>
    </message>
    <message>
        <source>Аккумулятор: коэфф. запаса</source>
        <translation>Accumulator: store coeff.</translation>
    </message>
    <message>
        <source>Аккумулятор: запас</source>
        <translation>Accumulator: store</translation>
    </message>
    <message>
        <source>МДж</source>
        <translation>MJ</translation>
    </message>
    <message>
        <source>ползунок «Радар»</source>
        <translation>“Radar” slider</translation>
    </message>
    <message>
        <source>Радар: вес</source>
        <translation>Radar: mass</translation>
    </message>
    <message>
        <source>Радар: коэфф. энергии</source>
        <translation>Radar: energy coeff.</translation>
    </message>
    <message>
        <source>Радар: энергия</source>
        <translation>Radar: energy</translation>
    </message>
    <message>
        <source>Радар: коэфф. радиуса</source>
        <translation>Radar: range coeff.</translation>
    </message>
    <message>
        <source>Радар: радиус</source>
        <translation>Radar: range</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>ползунок «Кузов»</source>
        <translation>“Cargo body” slider</translation>
    </message>
    <message>
        <source>Кузов: вес</source>
        <translation>Cargo body: mass</translation>
    </message>
    <message>
        <source>Кузов: коэфф. энергии</source>
        <translation>Cargo body: energy coeff.</translation>
    </message>
    <message>
        <source>Кузов: энергия</source>
        <translation>Cargo body: energy</translation>
    </message>
    <message>
        <source>Кузов: коэфф. макс. груза</source>
        <translation>Cargo body: max. cargo coeff.</translation>
    </message>
    <message>
        <source>Кузов: макс. груз</source>
        <translation>Cargo body: max. cargo</translation>
    </message>
    <message>
        <source>ползунок «Добывалка»</source>
        <translation>“Mining device” slider</translation>
    </message>
    <message>
        <source>Добывалка: вес</source>
        <translation>Mining device: mass</translation>
    </message>
    <message>
        <source>Добывалка: коэфф. энергии</source>
        <translation>Mining device: energy coeff.</translation>
    </message>
    <message>
        <source>Добывалка: энергия</source>
        <translation>Mining device: energy</translation>
    </message>
    <message>
        <source>Добывалка: коэфф. скорости добычи</source>
        <translation>Mining device: mining rate coeff.</translation>
    </message>
    <message>
        <source>Добывалка: скорость добычи</source>
        <translation>Mining device: mining rate</translation>
    </message>
    <message>
        <source>т/с</source>
        <translation>t/s</translation>
    </message>
    <message>
        <source>ползунок «Генератор ЗП»</source>
        <translation>“Shield generator” slider</translation>
    </message>
    <message>
        <source>Генератор ЗП: вес</source>
        <translation>Shield generator: mass</translation>
    </message>
    <message>
        <source>Генератор ЗП: коэфф. энергии</source>
        <translation>Shield generator: energy coeff.</translation>
    </message>
    <message>
        <source>Генератор ЗП: энергия</source>
        <translation>Shield generator: energy</translation>
    </message>
    <message>
        <source>ползунок «Емкость / скор. восст.»</source>
        <translation>“Capacity / regen. rate” slider</translation>
    </message>
    <message>
        <source>Генератор ЗП: коэфф. ёмкости</source>
        <translation>Shield generator: capacity coeff.</translation>
    </message>
    <message>
        <source>Генератор ЗП: эфф. ёмкость</source>
        <translation>Shield generator: eff. capacity</translation>
    </message>
    <message>
        <source>Генератор ЗП: коэфф. восстановления</source>
        <translation>Shield generator: regeneration coeff.</translation>
    </message>
    <message>
        <source>Генератор ЗП: скорость восстановления</source>
        <translation>Shield generator: regeneration rate</translation>
    </message>
    <message>
        <source>Генератор ЗП: восстановление за</source>
        <translation>Shield generator: regenerates in</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>ползунок «Пушка»</source>
        <translation>“Gun” slider</translation>
    </message>
    <message>
        <source>Пушка: вес ствола</source>
        <translation>Gun: barrel mass</translation>
    </message>
    <message>
        <source>Пушка: коэфф. энергии</source>
        <translation>Gun: energy coeff.</translation>
    </message>
    <message>
        <source>Пушка: энергия ствола</source>
        <translation>Gun: barrel energy</translation>
    </message>
    <message>
        <source>Пушка: стволов</source>
        <translation>Gun: barrels</translation>
    </message>
    <message>
        <source>Пушка: вес всех стволов</source>
        <translation>Gun: mass of all barrels</translation>
    </message>
    <message>
        <source>Пушка: энергия всех стволов</source>
        <translation>Gun: energy of all barrels</translation>
    </message>
    <message>
        <source>ползунок «Дальн. / остальное»</source>
        <translation>“Range / rest” slider</translation>
    </message>
    <message>
        <source>Пушка: коэфф. дальности</source>
        <translation>Gun: range coeff.</translation>
    </message>
    <message>
        <source>Пушка: дальность</source>
        <translation>Gun: range</translation>
    </message>
    <message>
        <source>ползунок «Сила / перезар.» пушки</source>
        <translation>gun&apos;s “Power / reload” slider</translation>
    </message>
    <message>
        <source>Пушка: коэфф. силы</source>
        <translation>Gun: power coeff.</translation>
    </message>
    <message>
        <source>Пушка: сила</source>
        <translation>Gun: power</translation>
    </message>
    <message>
        <source>Пушка: коэфф. перезарядки</source>
        <translation>Gun: reload coeff.</translation>
    </message>
    <message>
        <source>Пушка: скорость перезарядки</source>
        <translation>Gun: reload rate</translation>
    </message>
    <message>
        <source>Пушка: перезарядка</source>
        <translation>Gun: reload time</translation>
    </message>
    <message>
        <source>ползунок «Ракетница»</source>
        <translation>“Rocket launcher” slider</translation>
    </message>
    <message>
        <source>Ракетница: вес ствола</source>
        <translation>Rocket launcher: barrel mass</translation>
    </message>
    <message>
        <source>Ракетница: коэфф. энергии</source>
        <translation>Rocket launcher: energy coeff.</translation>
    </message>
    <message>
        <source>Ракетница: энергия ствола</source>
        <translation>Rocket launcher: barrel energy</translation>
    </message>
    <message>
        <source>Ракетница: стволов</source>
        <translation>Rocket launcher: barrels</translation>
    </message>
    <message>
        <source>Ракетница: вес всех стволов</source>
        <translation>Rocket launcher: mass of all barrels</translation>
    </message>
    <message>
        <source>Ракетница: энергия всех стволов</source>
        <translation>Rocket launcher: energy of all barrels</translation>
    </message>
    <message>
        <source>ползунок «Сила / перезар.» ракетницы</source>
        <translation>rocket launcher&apos;s “Power / reload” slider</translation>
    </message>
    <message>
        <source>Ракетница: коэфф. силы</source>
        <translation>Rocket launcher: power coeff.</translation>
    </message>
    <message>
        <source>Ракетница: сила</source>
        <translation>Rocket launcher: power</translation>
    </message>
    <message>
        <source>Ракетница: коэфф. перезарядки</source>
        <translation>Rocket launcher: reload coeff.</translation>
    </message>
    <message>
        <source>Ракетница: скорость перезарядки</source>
        <translation>Rocket launcher: reload rate</translation>
    </message>
    <message>
        <source>Ракетница: перезарядка</source>
        <translation>Rocket launcher: reload time</translation>
    </message>
    <message>
        <source>Всего: вес</source>
        <translation>Total: mass</translation>
    </message>
    <message>
        <source>Всего: энергия</source>
        <translation>Total: energy</translation>
    </message>
    <message>
        <source>На аккумуляторах будет жить</source>
        <translation>Lives on accumulators for</translation>
    </message>
    <message>
        <source>Скорость постройки на 1 заводе</source>
        <translation>Build rate at 1 factory</translation>
    </message>
    <message>
        <source>Построится на 1 заводе за</source>
        <translation>Build time at 1 factory</translation>
    </message>
    <message>
        <source>характеристика</source>
        <translation>characteristic</translation>
    </message>
    <message>
        <source>разница</source>
        <translation>difference</translation>
    </message>
    <message>
        <source>%1: строка просит %2, стоит %3</source>
        <translation>%1: the line asks for %2, it stands at %3</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>DesignFiles</name>
    <message>
        <source>Проекты юнитов (*.ud)</source>
        <translation>Unit designs (*.ud)</translation>
    </message>
    <message>
        <source>Сохранить изменения в проекте «%1»?</source>
        <translation>Save the changes to the design “%1”?</translation>
    </message>
    <message>
        <source>Открытый заново, проект покажет не всё так, как сейчас в окне:</source>
        <translation>Opened again, the design will not show everything as the window shows it now:</translation>
    </message>
    <message>
        <source>Сохранить всё равно</source>
        <translation>Save anyway</translation>
    </message>
    <message>
        <source>Коэффициенты изменены в окне и не сохранены в world.ini. Проект откроется с коэффициентами из world.ini, а изменения пропадут.</source>
        <translation>The coefficients were changed in the window and not saved in world.ini. The design opens with the coefficients of world.ini, and the changes are lost.</translation>
    </message>
    <message>
        <source>Открыть проект</source>
        <translation>Open design</translation>
    </message>
    <message>
        <source>Сохранить проект</source>
        <translation>Save design</translation>
    </message>
    <message>
        <source>Экспорт в CSV</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Открыть проект…</source>
        <translation>&amp;Open design…</translation>
    </message>
    <message>
        <source>&amp;Сохранить проект</source>
        <translation>&amp;Save design</translation>
    </message>
    <message>
        <source>Сохранить проект &amp;как…</source>
        <translation>Save design &amp;as…</translation>
    </message>
    <message>
        <source>Копировать как &amp;таблицу</source>
        <translation>Copy as &amp;table</translation>
    </message>
    <message>
        <source>&amp;Экспорт в CSV…</source>
        <translation>&amp;Export to CSV…</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Язык</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Не удалось открыть проект %1: %2</source>
        <translation>Could not open the design %1: %2</translation>
    </message>
    <message>
        <source>Проект %1 не открыт: строка %2: %3</source>
        <translation>The design %1 was not opened: line %2: %3</translation>
    </message>
    <message>
        <source>юнит</source>
        <translation>unit</translation>
    </message>
    <message>
        <source>Не удалось сохранить проект %1: %2</source>
        <translation>Could not save the design %1: %2</translation>
    </message>
    <message>
        <source>Не удалось сохранить таблицу %1: %2</source>
        <translation>Could not save the table %1: %2</translation>
    </message>
    <message>
        <source>файл %1 не найден</source>
        <translation>file %1 not found</translation>
    </message>
    <message>
        <source>Окно графиков не открылось: %1</source>
        <translation>The charts window could not be opened: %1</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>нет прав на чтение файла</source>
        <translation>no permission to read the file</translation>
    </message>
    <message>
        <source>это папка, а не файл проекта</source>
        <translation>it is a folder, not a design file</translation>
    </message>
    <message>
        <source>это именованный канал, а не файл проекта</source>
        <translation>it is a named pipe, not a design file</translation>
    </message>
    <message>
        <source>это устройство или другой особый файл, а не файл проекта</source>
        <translation>it is a device or another special file, not a design file</translation>
    </message>
    <message>
        <source>файл больше 1 МиБ, это не проект</source>
        <translation>the file is larger than 1 MiB, not a design</translation>
    </message>
    <message>
        <source>ошибка чтения: %1</source>
        <translation>read error: %1</translation>
    </message>
    <message>
        <source>Сохранить проект?</source>
        <translation>Save the design?</translation>
    </message>
    <message>
        <source>&amp;Новый проект</source>
        <translation>&amp;New design</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Отменить: %1</source>
        <translation>&amp;Undo: %1</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Повторить: %1</source>
        <translation>&amp;Redo: %1</translation>
    </message>
    <message>
        <source>открытие проекта %1</source>
        <translation>opening the design %1</translation>
    </message>
    <message>
        <source>новый проект</source>
        <translation>new design</translation>
    </message>
    <message>
        <source>&amp;Недавние проекты</source>
        <translation>&amp;Recent designs</translation>
    </message>
    <message>
        <source>&amp;История</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>История</source>
        <translation>History</translation>
    </message>
    <message>
        <source>(пусто)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>Проекта %1 больше нет; он убран из недавних.</source>
        <translation>The design %1 is gone; it was removed from the recent designs.</translation>
    </message>
    <message>
        <source>&lt;начало&gt;</source>
        <translation>&lt;start&gt;</translation>
    </message>
    <message>
        <source>Восстановить несохранённый проект?</source>
        <translation>Restore the unsaved design?</translation>
    </message>
    <message>
        <source>Окно закрылось не как обычно и оставило несохранённый проект (записан %1).</source>
        <translation>The window did not close normally and left an unsaved design (written %1).</translation>
    </message>
    <message>
        <source>Окно закрылось не как обычно и оставило несохранённые изменения проекта «%1» (записаны %2).</source>
        <translation>The window did not close normally and left unsaved changes to the design “%1” (written %2).</translation>
    </message>
    <message>
        <source>восстановление проекта</source>
        <translation>restored design</translation>
    </message>
    <message>
        <source>world.ini изменился после сбоя: восстановить коэффициенты окна или взять новые из файла?</source>
        <translation>world.ini has changed since the crash: restore the window&apos;s coefficients or take the new ones from the file?</translation>
    </message>
    <message>
        <source>Коэффициенты окна</source>
        <translation>Window&apos;s coefficients</translation>
    </message>
    <message>
        <source>Коэффициенты из файла</source>
        <translation>Coefficients from file</translation>
    </message>
    <message>
        <source>Не восстанавливать</source>
        <translation>Don&apos;t restore</translation>
    </message>
    <message>
        <source>Несохранённые изменения не будут сохраняться на случай сбоя: папка %1 недоступна для записи.</source>
        <translation>Unsaved changes will not be kept against a crash: the folder %1 can&apos;t be written.</translation>
    </message>
    <message>
        <source>Несохранённая работа не восстановлена: %1 повреждён или записан другой версией программы. Файлы оставлены в папке %2.</source>
        <translation>Unsaved work not restored: %1 is damaged or was written by another version of the program. The files are left in the folder %2.</translation>
    </message>
    <message>
        <source>модуль %1 не от этой версии программы (%2)</source>
        <translation>module %1 is not of this version of the program (%2)</translation>
    </message>
    <message>
        <source>Работа не сохраняется на случай сбоя: %1</source>
        <translation>Work is not kept against a crash: %1</translation>
    </message>
    <message>
        <source>Несохранённая работа не записана на случай сбоя в %1: %2. Запись повторяется каждые несколько секунд.</source>
        <translation>The unsaved work could not be written against a crash to %1: %2. Writing is tried again every few seconds.</translation>
    </message>
    <message>
        <source>Работа снова сохраняется на случай сбоя</source>
        <translation>Work is kept against a crash again</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>Восстановить несохранённые коэффициенты?</source>
        <translation>Restore the unsaved coefficients?</translation>
    </message>
    <message>
        <source>Окно закрылось не как обычно и оставило коэффициенты мира, изменённые в окне и не сохранённые в world.ini (записаны %1).</source>
        <translation>The window did not close normally and left coefficients of the world changed in the window and not saved to world.ini (written %1).</translation>
    </message>
    <message>
        <source>Окно закрылось не как обычно и оставило коэффициенты мира, изменённые в окне и не сохранённые в world.ini (записаны %1). Проект «%2» сохранён.</source>
        <translation>The window did not close normally and left coefficients of the world changed in the window and not saved to world.ini (written %1). The design “%2” is saved.</translation>
    </message>
    <message>
        <source>Коэффициенты мира, изменённые в окне, тоже не сохранены в world.ini.</source>
        <translation>The coefficients of the world changed in the window are not saved to world.ini either.</translation>
    </message>
</context>
<context>
    <name>FileWriting</name>
    <message>
        <source>изображение не нарисовано</source>
        <translation>the image could not be drawn</translation>
    </message>
    <message>
        <source>эта сборка не пишет SVG</source>
        <translation>this build does not write SVG</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это именованный канал, а не обычный файл</source>
        <translation>it is a named pipe, not a regular file</translation>
    </message>
    <message>
        <source>это устройство или другой особый файл, а не обычный файл</source>
        <translation>it is a device or another special file, not a regular file</translation>
    </message>
    <message>
        <source>файл только для чтения</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>ошибка записи: %1</source>
        <translation>write error: %1</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
</context>
<context>
    <name>GoalErrors</name>
    <message>
        <source>вторая строка body</source>
        <translation>a second body line</translation>
    </message>
    <message>
        <source>строке body нужен хотя бы один номер типа кузова</source>
        <translation>body needs one or more body type indices</translation>
    </message>
    <message>
        <source>тип кузова %1 указан дважды</source>
        <translation>body type %1 given twice</translation>
    </message>
    <message>
        <source>строке vary нужно имя ползунка</source>
        <translation>vary needs a slider name</translation>
    </message>
    <message>
        <source>%1 уже меняется в строке %2</source>
        <translation>%1 is varied already on line %2</translation>
    </message>
    <message>
        <source>строке vary %1 нужны FROM и TO</source>
        <translation>vary %1 needs FROM and TO</translation>
    </message>
    <message>
        <source>строке vary нужно имя ползунка или имя ползунка, FROM и TO</source>
        <translation>vary takes a slider name, or a slider name, FROM and TO</translation>
    </message>
    <message>
        <source>FROM %1 больше TO %2</source>
        <translation>FROM %1 is above TO %2</translation>
    </message>
    <message>
        <source>больше 100000 значений числа стволов</source>
        <translation>more than 100000 barrel counts</translation>
    </message>
    <message>
        <source>вторая цель (цель уже есть в строке %1)</source>
        <translation>a second objective (line %1 has one)</translation>
    </message>
    <message>
        <source>строке %1 нужно одно имя поля</source>
        <translation>%1 needs one field name</translation>
    </message>
    <message>
        <source>строке pareto нужны max|min FIELD max|min FIELD</source>
        <translation>pareto needs max|min FIELD max|min FIELD</translation>
    </message>
    <message>
        <source>строке pareto нужно max или min, а не %1</source>
        <translation>pareto takes max or min, not %1</translation>
    </message>
    <message>
        <source>строке pareto нужны два разных поля</source>
        <translation>pareto needs two different fields</translation>
    </message>
    <message>
        <source>неизвестная строка %1</source>
        <translation>unknown statement %1</translation>
    </message>
    <message>
        <source>нет строки minimise, maximise или pareto</source>
        <translation>no minimise, maximise or pareto line</translation>
    </message>
    <message>
        <source>строке require нужны FIELD OP NUMBER</source>
        <translation>require needs FIELD OP NUMBER</translation>
    </message>
    <message>
        <source>неизвестный оператор %1 (&gt;=, &lt;= или =)</source>
        <translation>unknown operator %1 (&gt;=, &lt;= or =)</translation>
    </message>
</context>
<context>
    <name>GoalWindow</name>
    <message>
        <source>Подбор…</source>
        <translation>Goal seeking…</translation>
    </message>
    <message>
        <source>Окно подбора не открылось: %1</source>
        <translation>The goal seeking window could not be opened: %1</translation>
    </message>
    <message>
        <source>Условия подбора (*.goal)</source>
        <translation>Goal files (*.goal)</translation>
    </message>
    <message>
        <source>Проекты (*.ud)</source>
        <translation>Designs (*.ud)</translation>
    </message>
    <message>
        <source>Открыть условия</source>
        <translation>Open goal</translation>
    </message>
    <message>
        <source>Сохранить условия</source>
        <translation>Save goal</translation>
    </message>
    <message>
        <source>Сохранить найденный проект</source>
        <translation>Save the found design</translation>
    </message>
    <message>
        <source>Подбор</source>
        <translation>Goal seeking</translation>
    </message>
    <message>
        <source>подбор.goal</source>
        <translation>goal.goal</translation>
    </message>
    <message>
        <source>подбор.ud</source>
        <translation>found.ud</translation>
    </message>
    <message>
        <source>Не выбран ни один тип кузова.</source>
        <translation>No body type is chosen.</translation>
    </message>
    <message>
        <source>%1: начало диапазона больше конца.</source>
        <translation>%1: the start of the range is above its end.</translation>
    </message>
    <message>
        <source>Условие %1: «%2» — не число.</source>
        <translation>Requirement %1: “%2” is not a number.</translation>
    </message>
    <message>
        <source>Для фронта Парето нужны два разных поля.</source>
        <translation>A pareto front needs two different fields.</translation>
    </message>
    <message>
        <source>Не удалось сохранить условия %1: %2</source>
        <translation>Could not save the goal %1: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть условия %1.</source>
        <translation>Could not open the goal %1.</translation>
    </message>
    <message>
        <source>%1: строка %2: %3</source>
        <translation>%1: line %2: %3</translation>
    </message>
    <message>
        <source>Поиск…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>Отмена…</source>
        <translation>Cancelling…</translation>
    </message>
    <message numerus="yes">
        <source>пройдено %1 из %2 частей пространства</source>
        <translation>
            <numerusform>%1 of %2 part of the space covered</numerusform>
            <numerusform>%1 of %2 parts of the space covered</numerusform>
        </translation>
    </message>
    <message>
        <source>Подбор отменён: %1, подходящих проектов не найдено.</source>
        <translation>Search cancelled: %1, no design found that meets the requirements.</translation>
    </message>
    <message>
        <source>Подбор отменён: %1. Показан лучший из найденных, не доказано, что он лучший.</source>
        <translation>Search cancelled: %1. The best design found so far is shown; it is not proven best.</translation>
    </message>
    <message>
        <source>Время вышло: %1, подходящих проектов не найдено.</source>
        <translation>Time is up: %1, no design found that meets the requirements.</translation>
    </message>
    <message>
        <source>Время вышло: %1. Показан лучший из найденных, не доказано, что он лучший.</source>
        <translation>Time is up: %1. The best design found so far is shown; it is not proven best.</translation>
    </message>
    <message>
        <source>Ни один кандидат не показывает число в поле %1.</source>
        <translation>No candidate shows a number in %1.</translation>
    </message>
    <message>
        <source>Ни один кандидат не выполняет условие «%1» вместе с условиями перед ним</source>
        <translation>No candidate meets “%1” together with the requirements before it</translation>
    </message>
    <message>
        <source>Ни один кандидат не выполняет условие «%1»</source>
        <translation>No candidate meets “%1”</translation>
    </message>
    <message>
        <source>; ближайшее значение: %1.</source>
        <translation>; the closest value reached: %1.</translation>
    </message>
    <message>
        <source>; ни один кандидат не показывает число в поле %1.</source>
        <translation>; no candidate shows a number in %1.</translation>
    </message>
    <message>
        <source>подбор</source>
        <translation>goal seeking</translation>
    </message>
    <message>
        <source>Не удалось сохранить проект %1: %2</source>
        <translation>Could not save the design %1: %2</translation>
    </message>
    <message>
        <source>Что можно двигать:</source>
        <translation>What may move:</translation>
    </message>
    <message>
        <source>Типы кузова:</source>
        <translation>Body types:</translation>
    </message>
    <message>
        <source>Условия:</source>
        <translation>Requirements:</translation>
    </message>
    <message>
        <source>Цель:</source>
        <translation>Objective:</translation>
    </message>
    <message>
        <source>Время, с:</source>
        <translation>Time, s:</translation>
    </message>
    <message>
        <source>ползунок</source>
        <translation>slider</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>поле</source>
        <translation>field</translation>
    </message>
    <message>
        <source>знак</source>
        <translation>operator</translation>
    </message>
    <message>
        <source>число</source>
        <translation>number</translation>
    </message>
    <message>
        <source>характеристика</source>
        <translation>characteristic</translation>
    </message>
    <message>
        <source>сейчас</source>
        <translation>now</translation>
    </message>
    <message>
        <source>найдено</source>
        <translation>found</translation>
    </message>
    <message>
        <source>изменение</source>
        <translation>change</translation>
    </message>
    <message>
        <source>минимум</source>
        <translation>minimum</translation>
    </message>
    <message>
        <source>максимум</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>фронт Парето и</source>
        <translation>pareto front and</translation>
    </message>
    <message>
        <source>Добавить условие</source>
        <translation>Add requirement</translation>
    </message>
    <message>
        <source>Убрать условие</source>
        <translation>Remove requirement</translation>
    </message>
    <message>
        <source>Открыть условия…</source>
        <translation>Open goal…</translation>
    </message>
    <message>
        <source>Сохранить условия…</source>
        <translation>Save goal…</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Сохранить как…</source>
        <translation>Save as…</translation>
    </message>
    <message>
        <source>Не удалось начать подбор: %1</source>
        <translation>Could not start the search: %1</translation>
    </message>
    <message>
        <source>Подбор не удался: неизвестная ошибка.</source>
        <translation>The search failed: unknown error.</translation>
    </message>
    <message>
        <source>Подбор не удался: %1</source>
        <translation>The search failed: %1</translation>
    </message>
    <message>
        <source>по горизонтали: %1
по вертикали: %2</source>
        <translation>horizontal: %1
vertical: %2</translation>
    </message>
    <message>
        <source>ru_RU</source>
        <comment>the locale whose digit grouping the dialog&apos;s counts use</comment>
        <translation>en_US</translation>
    </message>
    <message>
        <source>Коэффициенты мира изменились после поиска: найдите заново.</source>
        <translation>The world&apos;s coefficients changed after the search: search again.</translation>
    </message>
    <message>
        <source>Ответ найден при других коэффициентах мира, чем в окне сейчас; для этих коэффициентов он не доказан. Найдите заново. (%1)</source>
        <translation>The answer was found under other world coefficients than the window holds now; it is not proven for these. Search again. (%1)</translation>
    </message>
    <message>
        <source>%1 %</source>
        <comment>the share of the space covered, in per cent</comment>
        <translation>%1%</translation>
    </message>
    <message numerus="yes">
        <source>доказано на всех %1 кандидате</source>
        <translation>
            <numerusform>proven over the %1 candidate</numerusform>
            <numerusform>proven over all %1 candidates</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>доказано на всех %1 кандидатах</source>
        <translation>
            <numerusform>proven over the %1 candidate</numerusform>
            <numerusform>proven over all %1 candidates</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 проект</source>
        <translation>
            <numerusform>%1 design</numerusform>
            <numerusform>%1 designs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 проекта</source>
        <translation>
            <numerusform>%1 design</numerusform>
            <numerusform>%1 designs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 проектов</source>
        <translation>
            <numerusform>%1 design</numerusform>
            <numerusform>%1 designs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>пройдено %1 из %2 части пространства</source>
        <translation>
            <numerusform>%1 of %2 part of the space covered</numerusform>
            <numerusform>%1 of %2 parts of the space covered</numerusform>
        </translation>
    </message>
    <message>
        <source>Фронт Парето: %1, %2. Наведите на точку, чтобы увидеть проект; щелчок применяет его.</source>
        <translation>Pareto front: %1, %2. Point at a dot to see its design; a click applies it.</translation>
    </message>
    <message>
        <source>Найден лучший проект, %1.</source>
        <translation>The best design, %1.</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>Тип кузова</source>
        <translation>Body type</translation>
    </message>
    <message>
        <source>Максимальная скорость</source>
        <translation>Maximum speed</translation>
    </message>
    <message>
        <source>м / с</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>( ??? км  / ч )</source>
        <translation>( ??? km / h )</translation>
    </message>
    <message>
        <source>Коэф. уменьшения  макс. скор-и</source>
        <translation>Max. speed reduction coeff.</translation>
    </message>
    <message>
        <source>Вес, т</source>
        <translation>Mass, t</translation>
    </message>
    <message>
        <source>коэфф.</source>
        <translation>coeff.</translation>
    </message>
    <message>
        <source>Энергия</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>МДж / сек</source>
        <translation>MJ / s</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Характеристики</source>
        <translation>Characteristics</translation>
    </message>
    <message>
        <source>Корпус</source>
        <translation>Hull</translation>
    </message>
    <message>
        <source>Скорость / грузопод.</source>
        <translation>Speed / payload</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>на груз</source>
        <translation>to cargo</translation>
    </message>
    <message>
        <source>Грузопод-сть </source>
        <translation>Payload cap.</translation>
    </message>
    <message>
        <source>тонн</source>
        <translation>tonnes</translation>
    </message>
    <message>
        <source>Реактор</source>
        <translation>Reactor</translation>
    </message>
    <message>
        <source>Аккумулятор</source>
        <translation>Accumulator</translation>
    </message>
    <message>
        <source>Запас</source>
        <translation>Capacity</translation>
    </message>
    <message>
        <source>МДж </source>
        <translation>MJ</translation>
    </message>
    <message>
        <source>Радар</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>Радиус</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>Кузов</source>
        <translation>Cargo body</translation>
    </message>
    <message>
        <source>Макс. груз</source>
        <translation>Max. cargo</translation>
    </message>
    <message>
        <source>Добывалка</source>
        <translation>Mining device</translation>
    </message>
    <message>
        <source>Скор. добычи</source>
        <translation>Mining rate</translation>
    </message>
    <message>
        <source>тонн / сек</source>
        <translation>tonnes / s</translation>
    </message>
    <message>
        <source>Генератор ЗП</source>
        <translation>Shield gen.</translation>
    </message>
    <message>
        <source>Емкость / скор. восст.</source>
        <translation>Capacity / regen. rate</translation>
    </message>
    <message>
        <source>Эфф. емк.</source>
        <translation>Eff. capacity</translation>
    </message>
    <message>
        <source>Скор. восст.</source>
        <translation>Regen. rate</translation>
    </message>
    <message>
        <source>Восст. за</source>
        <translation>Regen. time</translation>
    </message>
    <message>
        <source>сек</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Пушка</source>
        <translation>Gun</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>cтвол.</source>
        <translation>barrels</translation>
    </message>
    <message>
        <source>Дальн. / остальное </source>
        <translation>Range / the rest</translation>
    </message>
    <message>
        <source>Дальность</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Сила / перезар.</source>
        <translation>Power / reload</translation>
    </message>
    <message>
        <source>Сила</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>МДж</source>
        <translation>MJ</translation>
    </message>
    <message>
        <source>Скор. перезар.</source>
        <translation>Reload rate</translation>
    </message>
    <message>
        <source>Перезар. </source>
        <translation>Reload time</translation>
    </message>
    <message>
        <source>Ракетница</source>
        <translation>Rockets</translation>
    </message>
    <message>
        <source>Сила / перезар. </source>
        <translation>Power / reload</translation>
    </message>
    <message>
        <source>Всего</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>На аккумуляторах будет жить</source>
        <translation>Runs on accumulators for</translation>
    </message>
    <message>
        <source>Построится на 1 заводе за </source>
        <translation>Build time at 1 factory</translation>
    </message>
    <message>
        <source>Верхняя строка, «Тип кузова»</source>
        <translation>Top line, “Body type”</translation>
    </message>
    <message>
        <source>Максимальная скорость, м / с</source>
        <translation>Maximum speed, m / s</translation>
    </message>
    <message>
        <source>Верхняя строка, «Максимальная скорость», «м / с»</source>
        <translation>Top line, “Maximum speed”, “m/s”</translation>
    </message>
    <message>
        <source>Верхняя строка, максимальная скорость в км / ч</source>
        <translation>Top line, maximum speed in km / h</translation>
    </message>
    <message>
        <source>Коэффициент уменьшения максимальной скорости</source>
        <translation>Maximum speed reduction coefficient</translation>
    </message>
    <message>
        <source>Верхняя строка, «Коэф. уменьшения  макс. скор-и»</source>
        <translation>Top line, “Max. speed reduction coeff.”</translation>
    </message>
    <message>
        <source>Корпус — масса, ползунок</source>
        <translation>Hull — mass, slider</translation>
    </message>
    <message>
        <source>Строка «Корпус», столбец «Вес, т», ползунок</source>
        <translation>Row “Hull”, column “Mass, t”, slider</translation>
    </message>
    <message>
        <source>Корпус — масса, т</source>
        <translation>Hull — mass, t</translation>
    </message>
    <message>
        <source>Строка «Корпус», столбец «Вес, т»</source>
        <translation>Row “Hull”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Корпус — коэффициент энергии</source>
        <translation>Hull — energy coefficient</translation>
    </message>
    <message>
        <source>Строка «Корпус», столбец «коэфф.»</source>
        <translation>Row “Hull”, column “coeff.”</translation>
    </message>
    <message>
        <source>Корпус — энергия, МДж / сек</source>
        <translation>Hull — energy, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Корпус», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Hull”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Корпус — скорость / грузоподъемность</source>
        <translation>Hull — speed / payload capacity</translation>
    </message>
    <message>
        <source>Строка «Корпус», столбец «Настройка», «Скорость / грузопод.»</source>
        <translation>Row “Hull”, column “Split”, “Speed / payload”</translation>
    </message>
    <message>
        <source>Корпус — коэффициент скорости</source>
        <translation>Hull — speed coefficient</translation>
    </message>
    <message>
        <source>Строка «Корпус», столбец «Параметры», перед «Скорость»</source>
        <translation>Row “Hull”, column “Parameters”, before “Speed”</translation>
    </message>
    <message>
        <source>Корпус — скорость, м / с</source>
        <translation>Hull — speed, m / s</translation>
    </message>
    <message>
        <source>Строка «Корпус», столбец «Характеристики», «Скорость», «м / с»</source>
        <translation>Row “Hull”, column “Characteristics”, “Speed”, “m/s”</translation>
    </message>
    <message>
        <source>Корпус — энергия на груз, МДж / сек</source>
        <translation>Hull — energy to cargo, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Корпус», «на груз», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Hull”, “to cargo”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Корпус — коэффициент грузоподъемности</source>
        <translation>Hull — payload capacity coefficient</translation>
    </message>
    <message>
        <source>Строка «Корпус», столбец «Параметры», перед «Грузопод-сть»</source>
        <translation>Row “Hull”, column “Parameters”, before “Payload cap.”</translation>
    </message>
    <message>
        <source>Корпус — грузоподъемность, тонн</source>
        <translation>Hull — payload capacity, tonnes</translation>
    </message>
    <message>
        <source>Строка «Корпус», столбец «Характеристики», «Грузопод-сть», «тонн»</source>
        <translation>Row “Hull”, column “Characteristics”, “Payload cap.”, “tonnes”</translation>
    </message>
    <message>
        <source>Реактор — масса, ползунок</source>
        <translation>Reactor — mass, slider</translation>
    </message>
    <message>
        <source>Строка «Реактор», столбец «Вес, т», ползунок</source>
        <translation>Row “Reactor”, column “Mass, t”, slider</translation>
    </message>
    <message>
        <source>Реактор — масса, т</source>
        <translation>Reactor — mass, t</translation>
    </message>
    <message>
        <source>Строка «Реактор», столбец «Вес, т»</source>
        <translation>Row “Reactor”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Реактор — коэффициент энергии</source>
        <translation>Reactor — energy coefficient</translation>
    </message>
    <message>
        <source>Строка «Реактор», столбец «коэфф.»</source>
        <translation>Row “Reactor”, column “coeff.”</translation>
    </message>
    <message>
        <source>Реактор — энергия, МДж / сек</source>
        <translation>Reactor — energy, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Реактор», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Reactor”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Аккумулятор — масса, ползунок</source>
        <translation>Accumulator — mass, slider</translation>
    </message>
    <message>
        <source>Строка «Аккумулятор», столбец «Вес, т», ползунок</source>
        <translation>Row “Accumulator”, column “Mass, t”, slider</translation>
    </message>
    <message>
        <source>Аккумулятор — масса, т</source>
        <translation>Accumulator — mass, t</translation>
    </message>
    <message>
        <source>Строка «Аккумулятор», столбец «Вес, т»</source>
        <translation>Row “Accumulator”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Аккумулятор — коэффициент запаса</source>
        <translation>Accumulator — capacity coefficient</translation>
    </message>
    <message>
        <source>Строка «Аккумулятор», столбец «Параметры», перед «Запас»</source>
        <translation>Row “Accumulator”, column “Parameters”, before “Capacity”</translation>
    </message>
    <message>
        <source>Аккумулятор — запас, МДж</source>
        <translation>Accumulator — capacity, MJ</translation>
    </message>
    <message>
        <source>Строка «Аккумулятор», столбец «Характеристики», «Запас», «МДж»</source>
        <translation>Row “Accumulator”, column “Characteristics”, “Capacity”, “MJ”</translation>
    </message>
    <message>
        <source>Радар — масса, ползунок</source>
        <translation>Radar — mass, slider</translation>
    </message>
    <message>
        <source>Строка «Радар», столбец «Вес, т», ползунок</source>
        <translation>Row “Radar”, column “Mass, t”, slider</translation>
    </message>
    <message>
        <source>Радар — масса, т</source>
        <translation>Radar — mass, t</translation>
    </message>
    <message>
        <source>Строка «Радар», столбец «Вес, т»</source>
        <translation>Row “Radar”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Радар — коэффициент энергии</source>
        <translation>Radar — energy coefficient</translation>
    </message>
    <message>
        <source>Строка «Радар», столбец «коэфф.»</source>
        <translation>Row “Radar”, column “coeff.”</translation>
    </message>
    <message>
        <source>Радар — энергия, МДж / сек</source>
        <translation>Radar — energy, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Радар», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Radar”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Радар — коэффициент радиуса</source>
        <translation>Radar — range coefficient</translation>
    </message>
    <message>
        <source>Строка «Радар», столбец «Параметры», перед «Радиус»</source>
        <translation>Row “Radar”, column “Parameters”, before “Range”</translation>
    </message>
    <message>
        <source>Радар — радиус, м</source>
        <translation>Radar — range, m</translation>
    </message>
    <message>
        <source>Строка «Радар», столбец «Характеристики», «Радиус», «м»</source>
        <translation>Row “Radar”, column “Characteristics”, “Range”, “m”</translation>
    </message>
    <message>
        <source>Кузов — масса, ползунок</source>
        <translation>Cargo body — mass, slider</translation>
    </message>
    <message>
        <source>Строка «Кузов», столбец «Вес, т», ползунок</source>
        <translation>Row “Cargo body”, column “Mass, t”, slider</translation>
    </message>
    <message>
        <source>Кузов — масса, т</source>
        <translation>Cargo body — mass, t</translation>
    </message>
    <message>
        <source>Строка «Кузов», столбец «Вес, т»</source>
        <translation>Row “Cargo body”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Кузов — коэффициент энергии</source>
        <translation>Cargo body — energy coefficient</translation>
    </message>
    <message>
        <source>Строка «Кузов», столбец «коэфф.»</source>
        <translation>Row “Cargo body”, column “coeff.”</translation>
    </message>
    <message>
        <source>Кузов — энергия, МДж / сек</source>
        <translation>Cargo body — energy, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Кузов», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Cargo body”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Кузов — коэффициент макс. груза</source>
        <translation>Cargo body — max. cargo coefficient</translation>
    </message>
    <message>
        <source>Строка «Кузов», столбец «Параметры», перед «Макс. груз»</source>
        <translation>Row “Cargo body”, column “Parameters”, before “Max. cargo”</translation>
    </message>
    <message>
        <source>Кузов — макс. груз, тонн</source>
        <translation>Cargo body — max. cargo, tonnes</translation>
    </message>
    <message>
        <source>Строка «Кузов», столбец «Характеристики», «Макс. груз», «тонн»</source>
        <translation>Row “Cargo body”, column “Characteristics”, “Max. cargo”, “tonnes”</translation>
    </message>
    <message>
        <source>Добывалка — масса, ползунок</source>
        <translation>Mining device — mass, slider</translation>
    </message>
    <message>
        <source>Строка «Добывалка», столбец «Вес, т», ползунок</source>
        <translation>Row “Mining device”, column “Mass, t”, slider</translation>
    </message>
    <message>
        <source>Добывалка — масса, т</source>
        <translation>Mining device — mass, t</translation>
    </message>
    <message>
        <source>Строка «Добывалка», столбец «Вес, т»</source>
        <translation>Row “Mining device”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Добывалка — коэффициент энергии</source>
        <translation>Mining device — energy coefficient</translation>
    </message>
    <message>
        <source>Строка «Добывалка», столбец «коэфф.»</source>
        <translation>Row “Mining device”, column “coeff.”</translation>
    </message>
    <message>
        <source>Добывалка — энергия, МДж / сек</source>
        <translation>Mining device — energy, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Добывалка», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Mining device”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Добывалка — коэффициент скорости добычи</source>
        <translation>Mining device — mining rate coefficient</translation>
    </message>
    <message>
        <source>Строка «Добывалка», столбец «Параметры», перед «Скор. добычи»</source>
        <translation>Row “Mining device”, column “Parameters”, before “Mining rate”</translation>
    </message>
    <message>
        <source>Добывалка — скорость добычи, тонн / сек</source>
        <translation>Mining device — mining rate, tonnes / s</translation>
    </message>
    <message>
        <source>Строка «Добывалка», столбец «Характеристики», «Скор. добычи», «тонн / сек»</source>
        <translation>Row “Mining device”, column “Characteristics”, “Mining rate”, “tonnes / s”</translation>
    </message>
    <message>
        <source>Генератор ЗП — масса, ползунок</source>
        <translation>Shield generator — mass, slider</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «Вес, т», ползунок</source>
        <translation>Row “Shield gen.”, column “Mass, t”, slider</translation>
    </message>
    <message>
        <source>Генератор ЗП — масса, т</source>
        <translation>Shield generator — mass, t</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «Вес, т»</source>
        <translation>Row “Shield gen.”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Генератор ЗП — коэффициент энергии</source>
        <translation>Shield generator — energy coefficient</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «коэфф.»</source>
        <translation>Row “Shield gen.”, column “coeff.”</translation>
    </message>
    <message>
        <source>Генератор ЗП — энергия, МДж / сек</source>
        <translation>Shield generator — energy, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Shield gen.”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Генератор ЗП — емкость / скорость восстановления</source>
        <translation>Shield generator — capacity / regeneration rate</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «Настройка», «Емкость / скор. восст.»</source>
        <translation>Row “Shield gen.”, column “Split”, “Capacity / regen. rate”</translation>
    </message>
    <message>
        <source>Генератор ЗП — коэффициент эффективной емкости</source>
        <translation>Shield generator — effective capacity coefficient</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «Параметры», перед «Эфф. емк.»</source>
        <translation>Row “Shield gen.”, column “Parameters”, before “Eff. capacity”</translation>
    </message>
    <message>
        <source>Генератор ЗП — эффективная емкость, МДж</source>
        <translation>Shield generator — effective capacity, MJ</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «Характеристики», «Эфф. емк.», «МДж»</source>
        <translation>Row “Shield gen.”, column “Characteristics”, “Eff. capacity”, “MJ”</translation>
    </message>
    <message>
        <source>Генератор ЗП — коэффициент скорости восстановления</source>
        <translation>Shield generator — regeneration rate coefficient</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «Параметры», перед «Скор. восст.»</source>
        <translation>Row “Shield gen.”, column “Parameters”, before “Regen. rate”</translation>
    </message>
    <message>
        <source>Генератор ЗП — скорость восстановления, МДж / сек</source>
        <translation>Shield generator — regeneration rate, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «Характеристики», «Скор. восст.», «МДж / сек»</source>
        <translation>Row “Shield gen.”, column “Characteristics”, “Regen. rate”, “MJ / s”</translation>
    </message>
    <message>
        <source>Генератор ЗП — восстановление за, сек</source>
        <translation>Shield generator — regeneration time, s</translation>
    </message>
    <message>
        <source>Строка «Генератор ЗП», столбец «Характеристики», «Восст. за», «сек»</source>
        <translation>Row “Shield gen.”, column “Characteristics”, “Regen. time”, “s”</translation>
    </message>
    <message>
        <source>Пушка — масса ствола, ползунок</source>
        <translation>Gun — mass of a barrel, slider</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Вес, т», ползунок</source>
        <translation>Row “Gun”, column “Mass, t”, slider</translation>
    </message>
    <message>
        <source>Пушка — масса ствола, т</source>
        <translation>Gun — mass of a barrel, t</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Вес, т»</source>
        <translation>Row “Gun”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Пушка — коэффициент энергии</source>
        <translation>Gun — energy coefficient</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «коэфф.»</source>
        <translation>Row “Gun”, column “coeff.”</translation>
    </message>
    <message>
        <source>Пушка — энергия ствола, МДж / сек</source>
        <translation>Gun — energy of a barrel, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Gun”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Пушка — число стволов</source>
        <translation>Gun — number of barrels</translation>
    </message>
    <message>
        <source>Строка «Пушка», «x … cтвол.»</source>
        <translation>Row “Gun”, “x … barrels”</translation>
    </message>
    <message>
        <source>Пушка — масса всех стволов, т</source>
        <translation>Gun — mass of all barrels, t</translation>
    </message>
    <message>
        <source>Строка «Пушка», «x … cтвол.», столбец «Вес, т»</source>
        <translation>Row “Gun”, “x … barrels”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Пушка — энергия всех стволов, МДж / сек</source>
        <translation>Gun — energy of all barrels, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Пушка», «x … cтвол.», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Gun”, “x … barrels”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Пушка — дальность / остальное</source>
        <translation>Gun — range / the rest</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Настройка», «Дальн. / остальное»</source>
        <translation>Row “Gun”, column “Split”, “Range / the rest”</translation>
    </message>
    <message>
        <source>Пушка — коэффициент дальности</source>
        <translation>Gun — range coefficient</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Параметры», перед «Дальность»</source>
        <translation>Row “Gun”, column “Parameters”, before “Range”</translation>
    </message>
    <message>
        <source>Пушка — дальность, м</source>
        <translation>Gun — range, m</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Характеристики», «Дальность», «м»</source>
        <translation>Row “Gun”, column “Characteristics”, “Range”, “m”</translation>
    </message>
    <message>
        <source>Пушка — сила / перезарядка</source>
        <translation>Gun — power / reload</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Настройка», «Сила / перезар.»</source>
        <translation>Row “Gun”, column “Split”, “Power / reload”</translation>
    </message>
    <message>
        <source>Пушка — коэффициент силы</source>
        <translation>Gun — power coefficient</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Параметры», перед «Сила»</source>
        <translation>Row “Gun”, column “Parameters”, before “Power”</translation>
    </message>
    <message>
        <source>Пушка — сила, МДж</source>
        <translation>Gun — power, MJ</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Характеристики», «Сила», «МДж»</source>
        <translation>Row “Gun”, column “Characteristics”, “Power”, “MJ”</translation>
    </message>
    <message>
        <source>Пушка — коэффициент скорости перезарядки</source>
        <translation>Gun — reload rate coefficient</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Параметры», перед «Скор. перезар.»</source>
        <translation>Row “Gun”, column “Parameters”, before “Reload rate”</translation>
    </message>
    <message>
        <source>Пушка — скорость перезарядки, МДж / сек</source>
        <translation>Gun — reload rate, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Характеристики», «Скор. перезар.», «МДж / сек»</source>
        <translation>Row “Gun”, column “Characteristics”, “Reload rate”, “MJ / s”</translation>
    </message>
    <message>
        <source>Пушка — перезарядка, сек</source>
        <translation>Gun — reload time, s</translation>
    </message>
    <message>
        <source>Строка «Пушка», столбец «Характеристики», «Перезар.», «сек»</source>
        <translation>Row “Gun”, column “Characteristics”, “Reload time”, “s”</translation>
    </message>
    <message>
        <source>Ракетница — масса ствола, ползунок</source>
        <translation>Rocket launcher — mass of a barrel, slider</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «Вес, т», ползунок</source>
        <translation>Row “Rockets”, column “Mass, t”, slider</translation>
    </message>
    <message>
        <source>Ракетница — масса ствола, т</source>
        <translation>Rocket launcher — mass of a barrel, t</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «Вес, т»</source>
        <translation>Row “Rockets”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Ракетница — коэффициент энергии</source>
        <translation>Rocket launcher — energy coefficient</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «коэфф.»</source>
        <translation>Row “Rockets”, column “coeff.”</translation>
    </message>
    <message>
        <source>Ракетница — энергия ствола, МДж / сек</source>
        <translation>Rocket launcher — energy of a barrel, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Rockets”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Ракетница — число стволов</source>
        <translation>Rocket launcher — number of barrels</translation>
    </message>
    <message>
        <source>Строка «Ракетница», «x … cтвол.»</source>
        <translation>Row “Rockets”, “x … barrels”</translation>
    </message>
    <message>
        <source>Ракетница — масса всех стволов, т</source>
        <translation>Rocket launcher — mass of all barrels, t</translation>
    </message>
    <message>
        <source>Строка «Ракетница», «x … cтвол.», столбец «Вес, т»</source>
        <translation>Row “Rockets”, “x … barrels”, column “Mass, t”</translation>
    </message>
    <message>
        <source>Ракетница — энергия всех стволов, МДж / сек</source>
        <translation>Rocket launcher — energy of all barrels, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Ракетница», «x … cтвол.», столбец «Энергия, МДж / сек»</source>
        <translation>Row “Rockets”, “x … barrels”, column “Energy, MJ / s”</translation>
    </message>
    <message>
        <source>Ракетница — сила / перезарядка</source>
        <translation>Rocket launcher — power / reload</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «Настройка», «Сила / перезар.»</source>
        <translation>Row “Rockets”, column “Split”, “Power / reload”</translation>
    </message>
    <message>
        <source>Ракетница — коэффициент силы</source>
        <translation>Rocket launcher — power coefficient</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «Параметры», перед «Сила»</source>
        <translation>Row “Rockets”, column “Parameters”, before “Power”</translation>
    </message>
    <message>
        <source>Ракетница — сила, МДж</source>
        <translation>Rocket launcher — power, MJ</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «Характеристики», «Сила», «МДж»</source>
        <translation>Row “Rockets”, column “Characteristics”, “Power”, “MJ”</translation>
    </message>
    <message>
        <source>Ракетница — коэффициент скорости перезарядки</source>
        <translation>Rocket launcher — reload rate coefficient</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «Параметры», перед «Скор. перезар.»</source>
        <translation>Row “Rockets”, column “Parameters”, before “Reload rate”</translation>
    </message>
    <message>
        <source>Ракетница — скорость перезарядки, МДж / сек</source>
        <translation>Rocket launcher — reload rate, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «Характеристики», «Скор. перезар.», «МДж / сек»</source>
        <translation>Row “Rockets”, column “Characteristics”, “Reload rate”, “MJ / s”</translation>
    </message>
    <message>
        <source>Ракетница — перезарядка, сек</source>
        <translation>Rocket launcher — reload time, s</translation>
    </message>
    <message>
        <source>Строка «Ракетница», столбец «Характеристики», «Перезар.», «сек»</source>
        <translation>Row “Rockets”, column “Characteristics”, “Reload time”, “s”</translation>
    </message>
    <message>
        <source>Всего — масса, тонн</source>
        <translation>Total — mass, tonnes</translation>
    </message>
    <message>
        <source>Строка «Всего», «тонн»</source>
        <translation>Row “Total”, “tonnes”</translation>
    </message>
    <message>
        <source>Всего — энергия, МДж / сек</source>
        <translation>Total — energy, MJ / s</translation>
    </message>
    <message>
        <source>Строка «Всего», «МДж / сек»</source>
        <translation>Row “Total”, “MJ / s”</translation>
    </message>
    <message>
        <source>Всего — на аккумуляторах будет жить, сек</source>
        <translation>Total — runs on accumulators for, s</translation>
    </message>
    <message>
        <source>Строка «Всего», «На аккумуляторах будет жить», «сек»</source>
        <translation>Row “Total”, “Runs on accumulators for”, “s”</translation>
    </message>
    <message>
        <source>Постройка — коэффициент скорости постройки</source>
        <translation>Build — build rate coefficient</translation>
    </message>
    <message>
        <source>Нижняя строка, перед «Построится на 1 заводе за»</source>
        <translation>Bottom line, before “Build time at 1 factory”</translation>
    </message>
    <message>
        <source>Постройка — построится на 1 заводе за, сек</source>
        <translation>Build — build time at 1 factory, s</translation>
    </message>
    <message>
        <source>Нижняя строка, «Построится на 1 заводе за», «сек»</source>
        <translation>Bottom line, “Build time at 1 factory”, “s”</translation>
    </message>
    <message>
        <source>Мин. масса зав-т от макс. скор-ти, коэфф. потр. корпусом энергии и коэфф. скорости от энергии корпуса.</source>
        <translation>Min. mass depends on the max. speed, the hull&apos;s energy consumption coeff. and the coeff. of speed from the hull&apos;s energy.</translation>
    </message>
    <message>
        <source>Макс. масса зависит от макс. скор-ти, коэфф уменьшения макс. скор-ти и мин. массы.</source>
        <translation>Max. mass depends on the max. speed, the max. speed reduction coeff. and the min. mass.</translation>
    </message>
    <message>
        <source>Максимальная скорость юнита зависит от его массы</source>
        <translation>The unit&apos;s maximum speed depends on its mass</translation>
    </message>
    <message>
        <source>Проектирование юнитов</source>
        <translation>Unit designer</translation>
    </message>
    <message>
        <source>км / ч</source>
        <translation>km / h</translation>
    </message>
</context>
<context>
    <name>Margins</name>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>0: шагать некуда</source>
        <translation>0: no step from it</translation>
    </message>
    <message>
        <source>вне диапазона чисел</source>
        <translation>beyond the reals</translation>
    </message>
    <message>
        <source>нет границы в пределах ×10</source>
        <translation>no boundary within ×10</translation>
    </message>
    <message>
        <source>проверено до границы</source>
        <translation>proven to the boundary</translation>
    </message>
    <message>
        <source>проверено до ±%1 %</source>
        <translation>proven to ±%1 %</translation>
    </message>
    <message>
        <source>чинит 1 проект, ничего не ломает</source>
        <translation>mends 1 design, breaks nothing</translation>
    </message>
    <message>
        <source>чинит %1 проект, ничего не ломает</source>
        <translation>mends %1 designs, breaks nothing</translation>
    </message>
    <message>
        <source>чинит %1 проекта, ничего не ломает</source>
        <translation>mends %1 designs, breaks nothing</translation>
    </message>
    <message>
        <source>чинит %1 проектов, ничего не ломает</source>
        <translation>mends %1 designs, breaks nothing</translation>
    </message>
    <message>
        <source>Ни один коэффициент сам по себе не чинит это в пределах ×10.</source>
        <translation>No coefficient alone mends it within ×10.</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Сохранить изменения?</source>
        <translation>Save changes?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>NumberField</name>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
</context>
<context>
    <name>Precision</name>
    <message>
        <source>процессор не держит 64-битную точность вычислений x87</source>
        <translation>the x87 unit does not keep the 64-bit precision</translation>
    </message>
</context>
<context>
    <name>RequirementDialog</name>
    <message>
        <source>Требование</source>
        <translation>Requirement</translation>
    </message>
    <message>
        <source>Поле:</source>
        <translation>Field:</translation>
    </message>
    <message>
        <source>Знак:</source>
        <translation>Sign:</translation>
    </message>
    <message>
        <source>Число:</source>
        <translation>Number:</translation>
    </message>
</context>
<context>
    <name>RequirementsPanel</name>
    <message>
        <source>Требования…</source>
        <translation>Requirements…</translation>
    </message>
    <message>
        <source>нет поля %1</source>
        <translation>no field %1</translation>
    </message>
    <message>
        <source>нарушено: %1 = %2</source>
        <translation>broken: %1 = %2</translation>
    </message>
    <message>
        <source>Требования: добавлено %1</source>
        <translation>Requirements: added %1</translation>
    </message>
    <message>
        <source>Требования: изменено %1 → %2</source>
        <translation>Requirements: changed %1 → %2</translation>
    </message>
    <message>
        <source>Требования: убрано %1</source>
        <translation>Requirements: removed %1</translation>
    </message>
    <message>
        <source>Требования</source>
        <translation>Requirements</translation>
    </message>
    <message>
        <source>Требование</source>
        <translation>Requirement</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Добавить…</source>
        <translation>Add…</translation>
    </message>
    <message>
        <source>Изменить…</source>
        <translation>Edit…</translation>
    </message>
    <message>
        <source>Убрать</source>
        <translation>Remove</translation>
    </message>
</context>
<context>
    <name>ScriptReasons</name>
    <message>
        <source>неизвестная команда %1</source>
        <translation>unknown command %1</translation>
    </message>
    <message>
        <source>проект не может закрывать окно</source>
        <translation>a design does not close the window</translation>
    </message>
    <message>
        <source>неизвестное поле %1</source>
        <translation>unknown field %1</translation>
    </message>
    <message>
        <source>у команды dump нет аргументов</source>
        <translation>dump takes no arguments</translation>
    </message>
    <message>
        <source>неверное число нажатий %1</source>
        <translation>bad count %1</translation>
    </message>
    <message>
        <source>больше %1 нажатий</source>
        <translation>more than %1 presses</translation>
    </message>
    <message>
        <source>команде slide нужны имя ползунка и положение</source>
        <translation>slide needs a slider name and a position</translation>
    </message>
    <message>
        <source>неизвестный ползунок %1</source>
        <translation>unknown slider %1</translation>
    </message>
    <message>
        <source>неверное положение %1</source>
        <translation>bad position %1</translation>
    </message>
    <message>
        <source>неверный тип кузова %1</source>
        <translation>bad body type %1</translation>
    </message>
    <message>
        <source>команде close нужно yes или no</source>
        <translation>close takes yes or no</translation>
    </message>
    <message>
        <source>команде sweep нужны имя ползунка, FROM, TO и STEP</source>
        <translation>sweep needs a slider name, FROM, TO and STEP</translation>
    </message>
    <message>
        <source>неверное число %1</source>
        <translation>bad number %1</translation>
    </message>
    <message>
        <source>шаг не может быть 0</source>
        <translation>the step must not be 0</translation>
    </message>
    <message>
        <source>шаг %1 уводит от %2</source>
        <translation>step %1 leads away from %2</translation>
    </message>
    <message>
        <source>больше %1 положений</source>
        <translation>more than %1 positions</translation>
    </message>
    <message>
        <source>команде %1 нужно имя поля</source>
        <translation>%1 needs a field name</translation>
    </message>
    <message>
        <source>%1 — поле результата</source>
        <translation>%1 is an output field</translation>
    </message>
    <message>
        <source>окно уже закрыто</source>
        <translation>the window has closed</translation>
    </message>
    <message>
        <source>%1… (длина %2)</source>
        <translation>%1… (%2 characters)</translation>
    </message>
</context>
<context>
    <name>Workbook</name>
    <message>
        <source>Не удалось записать %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
</context>
<context>
    <name>Workers</name>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
</context>
</TS>

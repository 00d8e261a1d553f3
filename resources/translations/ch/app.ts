<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>QLabel</name>
    <message>
        <source>请连接后再操作!</source>
        <translation>请连接后再操作!</translation>
    </message>
</context>
</TS>
